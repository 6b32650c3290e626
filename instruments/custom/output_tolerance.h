#pragma once

#include "instruments/calibration/calibration_values.h"
#include "instruments/calibration/refusal.h"

#include <QString>
#include <QtGlobal>
#include <optional>

// What the current-output calibrations of the customer modules (the V6459 pH
// amplifier, the V6298/V83 current source) share: the codes from the meter
// readings at the 4 mA and 20 mA points, which they take within
// kReading4mATolerance and kReading20mATolerance, the boxes that refuse a
// reading, and the PWM value typed for a direct setting.
namespace output_tolerance {

using ::Refusal;

// Codes outside 0 to 65535 ("Fehler Ausgangscode").
Refusal refused_codes();

// "Messen" of the current output: the codes for 4 and 20 mA from the meter
// readings at the two points (0 where none was taken), each reading checked
// against its tolerance first.
struct CurrentCodes {
    enum class Outcome {
        Refused4mA,  // nothing sent
        Refused20mA, // nothing sent
        OutOfRange,  // a code outside 0 to 65535: nothing sent
        StoreOnly,   // a reading is missing where that is allowed: no codes
        Codes,
    };
    Outcome outcome = Outcome::Codes;
    qint32 code4 = 0;
    qint32 code20 = 0;
};
// How a reading of 0 (none taken) counts.
enum class MissingReading {
    Refused,   // out of tolerance as any other
    StoreOnly, // no codes, the module only stores (both 0: no 20 mA refusal)
};
CurrentCodes current_codes(const OutputSetPoints& nominal, double reading4, double reading20,
                           MissingReading missing);
// Shows the box of a refused outcome; true when it was refused.
bool tell_refused(CurrentCodes::Outcome outcome);

// The PWM value of a typed text: the number rounded (halves to even) and
// brought into 0 to `high`; nothing for a text that is no number ("," taken
// as well as ".").
std::optional<qint32> pwm_value(const QString& text, qint32 high);
// The box for such a text.
Refusal refused_pwm(qint32 high);

} // namespace output_tolerance
