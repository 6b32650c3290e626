/*
 * Computes output codes from two meter readings and formats or checks the words that calibration
 * windows show and send. A correction takes two steps: both targets first become unrounded codes,
 * then dac_code rounds them and checks their range. The outcome that results selects the German
 * refusal text, which correction_refusal pairs with the window's title. Nothing here talks to the
 * instrument or keeps state.
 */
#include "instruments/calibration/calibration_values.h"

#include "common/firmware_version.h"
#include "common/numbers.h"
#include "common/two_point.h"

#include <cmath>

QString firmware_label(qint32 firmware) {
    return firmware_label_text(QStringLiteral("FW: "), firmware);
}

OutputCorrection output_correction(const OutputSetPoints& points, double lowReading,
                                   double highReading, double lowTarget, double highTarget) {
    OutputCorrection out;
    const auto code = [&](double target) {
        return two_point_code(points.low, points.high, lowReading, highReading, target);
    };
    // Set points 10000 and 50000 measured as 5 and 21 mA give 2500 codes per mA, so the targets 1
    // and 20 mA yield 0 and 47500. A low target of 0.5 mA would yield -1250 and end as OutOfRange.
    const std::optional<double> rawLow = code(lowTarget);
    const std::optional<double> rawHigh = code(highTarget);
    if (!rawLow || !rawHigh) {
        out.outcome = OutputCorrection::Outcome::EqualReadings;
        return out;
    }
    const std::optional<qint32> low = dac_code(*rawLow);
    const std::optional<qint32> high = dac_code(*rawHigh);
    if (!low || !high) {
        out.outcome = OutputCorrection::Outcome::OutOfRange;
        return out;
    }
    out.lowCode = *low;
    out.highCode = *high;
    return out;
}

QString output_correction_refusal(OutputCorrection::Outcome outcome) {
    switch (outcome) {
    case OutputCorrection::Outcome::Codes:
        break;
    case OutputCorrection::Outcome::EqualReadings:
        return QStringLiteral("Die beiden Messwerte sind gleich, daraus lässt sich kein "
                              "Ausgangscode berechnen. Es wurde nichts gesendet.");
    case OutputCorrection::Outcome::OutOfRange:
        return QStringLiteral("Aus diesen Messwerten ergibt sich ein Ausgangscode außerhalb von 0 "
                              "bis 65535. Es wurde nichts gesendet.");
    }
    return {};
}

QString serial_text(qint32 word) {
    // The mask undoes the sign of a 16-bit read: -1 is shown as 65535.
    return QString::number(word & 0xFFFF);
}

std::optional<qint32> serial_word(double number) {
    // Tested before rounding, so that NaN, infinity and huge numbers never reach the integer
    // conversion. The range is tested after it: -0.5 rounds to 0 and passes, 65535.5 rounds to
    // 65536 and is refused.
    if (!std::isfinite(number) || std::fabs(number) > 1e9)
        return std::nullopt;
    const qint64 word = round_half_even(number);
    if (word < 0 || word > 0xFFFF)
        return std::nullopt;
    return static_cast<qint32>(word);
}

Refusal correction_refusal(OutputCorrection::Outcome outcome, const QString& title) {
    return {output_correction_refusal(outcome), title};
}
