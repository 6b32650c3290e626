#include "instruments/custom/output_tolerance.h"

#include "common/entry_rules.h"
#include "common/numbers.h"
#include "instruments/calibration/calibration_values.h"
#include "instruments/calibration/module_entry.h"
#include "instruments/calibration/output_row.h"

#include <algorithm>
#include <cmath>

namespace output_tolerance {

Refusal refused_4mA() {
    return {QStringLiteral("Das Feld 4mA ist ausserhalb der Toleranz. Bitte korrigieren (3.5mA "
                           "bis 5.5mA)"),
            QStringLiteral("Fehler Wert 4mA")};
}

Refusal refused_20mA() {
    return {QStringLiteral("Das Feld 20mA ist ausserhalb der Toleranz. Bitte korrigieren (18.0mA "
                           "bis 21.5mA)"),
            QStringLiteral("Fehler Wert 20mA")};
}

Refusal refused_codes() {
    return {output_correction_refusal(OutputCorrection::Outcome::OutOfRange),
            calibration_texts::kOutputCodeTitle};
}

std::optional<qint32> pwm_value(const QString& text, qint32 high) {
    const std::optional<double> n = parse_number(text);
    if (!n)
        return std::nullopt;
    // Far beyond the range the rounding has nothing to do.
    const double bounded = std::clamp(*n, -1.0, static_cast<double>(high) + 1.0);
    return static_cast<qint32>(std::clamp<qint64>(round_half_even(bounded), 0, high));
}

Refusal refused_pwm(qint32 high) {
    return {only_values_text(QStringLiteral("0"), QString::number(high)) +
                QStringLiteral(" Es wurde nichts gesendet."),
            calibration_texts::kWrongEntryTitle};
}

} // namespace output_tolerance
