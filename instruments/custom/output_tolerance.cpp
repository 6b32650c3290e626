/*
 * Turns typed or measured values into codes that may be sent, or into the refusal that explains
 * why not. Readings pass their tolerance checks before the correction is computed, and the outcome
 * then selects the box to show.
 */
#include "instruments/custom/output_tolerance.h"

#include "common/entry_rules.h"
#include "common/numbers.h"
#include "instruments/calibration/calibration_values.h"
#include "instruments/calibration/module_entry.h"
#include "instruments/calibration/output_row.h"
#include "instruments/calibration/reading_tolerance.h"

#include <algorithm>
#include <cmath>

namespace output_tolerance {

CurrentCodes current_codes(const OutputSetPoints& nominal, double reading4, double reading20,
                           MissingReading missing) {
    using Outcome = CurrentCodes::Outcome;
    CurrentCodes out;
    const bool mayMiss = missing == MissingReading::StoreOnly;
    if (!kReading4mATolerance.accepts(reading4) && !(mayMiss && reading4 == 0)) {
        out.outcome = Outcome::Refused4mA;
        return out;
    }
    // With StoreOnly, 0 and 0 passes both checks and stores only, while a good 4 mA reading with 0
    // at 20 mA is still refused.
    const bool none = mayMiss && reading4 == 0 && reading20 == 0;
    if (!kReading20mATolerance.accepts(reading20) && !none) {
        out.outcome = Outcome::Refused20mA;
        return out;
    }
    if (mayMiss && (reading4 == 0 || reading20 == 0)) {
        out.outcome = Outcome::StoreOnly;
        return out;
    }
    // From here both readings are within tolerance, so a failed correction of either kind is
    // reported as OutOfRange.
    const OutputCorrection codes = output_correction(nominal, reading4, reading20, 4.0, 20.0);
    if (codes.outcome != OutputCorrection::Outcome::Codes) {
        out.outcome = Outcome::OutOfRange;
        return out;
    }
    out.code4 = codes.lowCode;
    out.code20 = codes.highCode;
    return out;
}

bool tell_refused(CurrentCodes::Outcome outcome) {
    using Outcome = CurrentCodes::Outcome;
    // Stays empty for Codes and StoreOnly, which show no box and return false.
    std::optional<Refusal> r;
    if (outcome == Outcome::Refused4mA)
        r = kReading4mATolerance.refusal();
    else if (outcome == Outcome::Refused20mA)
        r = kReading20mATolerance.refusal();
    else if (outcome == Outcome::OutOfRange)
        r = refused_codes();
    if (r)
        tell_refusal(*r);
    return r.has_value();
}

Refusal refused_codes() {
    return correction_refusal(OutputCorrection::Outcome::OutOfRange,
                              calibration_texts::kOutputCodeTitle);
}

std::optional<qint32> pwm_value(const QString& text, qint32 high) {
    const std::optional<double> n = parse_number(text);
    if (!n)
        return std::nullopt;
    // Far beyond the range the rounding has nothing to do.
    const double bounded = std::clamp(*n, -1.0, static_cast<double>(high) + 1.0);
    // With a high of 60000, "-7" is first bounded to -1 and ends as 0, and "1e12" is bounded to
    // 60001 and ends as 60000.
    return static_cast<qint32>(std::clamp<qint64>(round_half_even(bounded), 0, high));
}

Refusal refused_pwm(qint32 high) {
    return {only_values_text(QStringLiteral("0"), QString::number(high)) +
                QStringLiteral(" Es wurde nichts gesendet."),
            calibration_texts::kWrongEntryTitle};
}

} // namespace output_tolerance
