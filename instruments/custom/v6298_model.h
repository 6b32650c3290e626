#pragma once

#include "instruments/calibration/calibration_values.h"
#include "instruments/custom/output_tolerance.h"

#include <QString>
#include <QtGlobal>
#include <array>
#include <optional>

// The V6298/V83 current source and the V6412 Z-Pod voltage output as their
// calibration window sees them: the nominal codes, the two-point correction
// of the current output and the three-point correction of the voltage output.
namespace v6298 {

// Current output: the codes that drive 4 and 20 mA.
constexpr OutputSetPoints kNominal{2500, 55000};

using CurrentCodes = output_tolerance::CurrentCodes;
// From the readings at the two points (0 where none was taken: refused).
CurrentCodes current_codes(double reading4, double reading20);

// Voltage output: the codes of -500, 0 and +500 mV, falling as the voltage
// rises, and the code span per 500 mV of the correction.
constexpr std::array<double, 3> kVoltageNominal{46000, 32000, 19000};
constexpr double kVoltageSpan = -13500;

struct VoltageCodes {
    enum class Outcome { MissingReading, NoSlope, OutOfRange, Codes };
    Outcome outcome = Outcome::Codes;
    std::array<qint32, 3> codes{};
};
// From the three readings (-500, 0, +500 mV); a reading never taken is none.
VoltageCodes voltage_codes(const std::array<std::optional<double>, 3>& readings);

// A code as the window shows it in hexadecimal: upper-case digits, no
// leading zeros, no prefix.
QString hex_text(qint32 code);

// "Set PWM": 0 to 65535.
constexpr qint32 kPwmHigh = 65535;

} // namespace v6298
