#include "instruments/display/calibration_6281.h"

#include "common/numbers.h"
#include "common/two_point.h"

#include <algorithm>
#include <cmath>

qint32 erased_calibration_default(int word) {
    return word <= 5 ? 400 : 15000;
}

qint32 repaired_at_opening(int word, qint32 value) {
    using namespace display_words;
    switch (word) {
    case kOutputDisplayStart:
    case kOutputDisplayEnd:
        return std::clamp(value, -1999, 9999);
    case kOutputMin:
    case kOutputMax:
        return std::clamp(value, 0, 2000);
    case kFrequencyFullScale:
        return value < 0 || value > 1000 ? 1000 : value;
    case kFilter:
        return value < 0 || value > 64 ? 4 : value;
    default:
        return value;
    }
}

QString firmware_label(qint32 firmware) {
    const qint32 v = firmware & 0xFFFF;
    const qint32 a = v / 256;
    const qint32 b = (v - 256 * a) / 16;
    const qint32 c = v - 256 * a - 16 * b;
    return QStringLiteral("FW: V%1.%2%3").arg(a).arg(b).arg(c);
}

OutputSetPoints output_set_points(qint32 firmware) {
    if (firmware > 0x220)
        return {27000, 58000};
    return {8300, 17500};
}

OutputCorrection output_correction(const OutputSetPoints& points, double lowReading,
                                   double highReading) {
    OutputCorrection out;
    const auto code = [&](double target) {
        return two_point_code(points.low, points.high, lowReading, highReading, target);
    };
    const std::optional<double> raw1 = code(1.0);
    const std::optional<double> raw20 = code(20.0);
    if (!raw1 || !raw20) {
        out.outcome = OutputCorrection::Outcome::EqualReadings;
        return out;
    }
    const std::optional<qint32> at1 = dac_code(*raw1);
    const std::optional<qint32> at20 = dac_code(*raw20);
    if (!at1 || !at20) {
        out.outcome = OutputCorrection::Outcome::OutOfRange;
        return out;
    }
    out.at1mA = *at1;
    out.at20mA = *at20;
    return out;
}

qint32 minimum_time_word(double seconds) {
    // The box shows a word's time with four decimals, which may round it
    // down by up to half a ten-thousandth of a second (less than 0.001 of a
    // step): a time left as shown must give its word again, not one less.
    return static_cast<qint32>(std::trunc(seconds / kMinimumTimeStep + 1e-3));
}

QString minimum_time_text(double seconds) {
    return format_fixed(seconds, 4);
}

bool second_range_gain_valid(qint32 word) {
    return word >= kSecondRangeGainLow && word <= kSecondRangeGainHigh;
}

std::optional<qint32> second_range_gain_word(double gain) {
    if (!std::isfinite(gain) || std::fabs(gain) > 1e9)
        return std::nullopt;
    const qint64 word = scale_to_int(gain, 2);
    if (word < kSecondRangeGainLow || word > kSecondRangeGainHigh)
        return std::nullopt;
    return static_cast<qint32>(word);
}

QString serial_text(qint32 word) {
    return QString::number(word & 0xFFFF);
}

std::optional<qint32> serial_word(double number) {
    if (!std::isfinite(number) || std::fabs(number) > 1e9)
        return std::nullopt;
    const qint64 word = round_half_even(number);
    if (word < 0 || word > 0xFFFF)
        return std::nullopt;
    return static_cast<qint32>(word);
}
