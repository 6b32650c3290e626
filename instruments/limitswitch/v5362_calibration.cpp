#include "instruments/limitswitch/v5362_calibration.h"

#include "common/numbers.h"

#include <algorithm>

namespace v5362 {

Capture zero_capture(const Amplifier& a) {
    if (a.current)
        return {QStringLiteral("A1"), word::kCurrentZero, 345, QStringLiteral("A1 sent")};
    return {QStringLiteral("A0"), word::kPt100Zero, 375, QStringLiteral("A0 sent")};
}

Capture full_scale_capture(const Amplifier& a) {
    if (a.current)
        return {QStringLiteral("A4"), word::kCurrentFullScale, 10000, QStringLiteral("A4 sent")};
    return {QStringLiteral("A3"), word::kPt100FullScale, 10000, QStringLiteral("A3 sent")};
}

void CaptureAverage::add(qint32 value) {
    m_running += QLatin1Char(' ') + QString::number(value);
    m_sum += value;
    ++m_count;
}

QString CaptureAverage::result() const {
    return m_running + QLatin1Char('=') + format_plain(static_cast<double>(m_sum) / kCaptures);
}

qint32 CaptureAverage::word() const {
    return static_cast<qint32>(round_half_even(static_cast<double>(m_sum) / kCaptures));
}

OutputCorrection output_codes(double lowReading, double highReading) {
    return output_correction(kOutputSetPoints, lowReading, highReading, 0.0, 20.0);
}

QList<WordValue> test_defaults(const Amplifier& a) {
    const qint32 flags = a.current ? kCurrentInputBit : 0;
    // Limits at 60 and 80 % on the current input, about 85 and 90 °C on the
    // Pt100 input; hystereses of 1 % or about 1 °C.
    const qint32 limit1 = a.current ? 6000 : 5313;
    const qint32 limit2 = a.current ? 8000 : 5625;
    const qint32 hysteresis = a.current ? 100 : 63;
    return {{word::kFlags, flags},
            {word::kOutput4mA, 0},
            {word::kOutput20mA, 10000},
            {word::kLimit1, limit1},
            {word::kLimit2, limit2},
            {word::kHysteresis1, hysteresis},
            {word::kHysteresis2, hysteresis},
            {word::kGainTrim, 0},
            {word::kZeroTrim, 0}};
}

qint32 trim_on_bar(qint32 stored) {
    return std::clamp(stored, -kTrimLimit, kTrimLimit);
}

} // namespace v5362
