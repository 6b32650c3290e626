#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

// What the current-output calibrations of the customer modules (the V6459 pH
// amplifier, the V6298/V83 current source) share: the meter readings they
// accept at the 4 mA and 20 mA points, the boxes that refuse a reading, and
// the PWM value typed for a direct setting.
namespace output_tolerance {

constexpr double k4mALow = 3.5;
constexpr double k4mAHigh = 5.5;
constexpr double k20mALow = 18.0;
constexpr double k20mAHigh = 21.5;

// A box of a refused reading or value.
struct Refusal {
    QString text;
    QString title;
};

// "Das Feld 4mA ist ausserhalb der Toleranz ..." under "Fehler Wert 4mA".
Refusal refused_4mA();
// The same for the 20 mA reading.
Refusal refused_20mA();
// Codes outside 0 to 65535 ("Fehler Ausgangscode").
Refusal refused_codes();

// The PWM value of a typed text: the number rounded (halves to even) and
// brought into 0 to `high`; nothing for a text that is no number ("," taken
// as well as ".").
std::optional<qint32> pwm_value(const QString& text, qint32 high);
// The box for such a text.
Refusal refused_pwm(qint32 high);

} // namespace output_tolerance
