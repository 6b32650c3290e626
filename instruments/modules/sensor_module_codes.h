#pragma once

#include "common/two_point.h"
#include "instruments/calibration/calibration_values.h"
#include "instruments/calibration/refusal.h"

#include <QList>
#include <QString>
#include <QtGlobal>
#include <optional>

// The arithmetic of the V5583 sensor-module calibrations, apart from their
// windows.

// The PWM voltage output of the one-wire mV module: its nominal codes at
// -500, 0 and +500 mV and the code span per 500 mV, by hardware model.
struct PwmModel {
    ThreePoints nominal;
    double span = 0;
};
inline constexpr PwmModel kPwmMod00{{250, 2075, 3900}, 1825}; // PIC16F690, 4096 steps
inline constexpr PwmModel kPwmMod01{{500, 4150, 7800}, 3650}; // PIC16F1829, 8192 steps

// The codes of the three points from the three meter readings (halves to
// even). No codes when a segment has no span (EqualReadings) or a
// code falls outside 0 to 65535 (OutOfRange), which the command would carry
// wrapped; output_correction_refusal tells why.
struct PwmCodes {
    OutputCorrection::Outcome outcome = OutputCorrection::Outcome::Codes;
    std::array<qint32, 3> codes{};
};
PwmCodes mv_codes(const PwmModel& model, const ThreePoints& readings);

// The two-point output of the mA and pH modules: driven with nLo at the low
// target and nLo + span at the high one. The readings are first put on a
// 0-to-16 scale of the target range, then
//     q = (s_hi - s_lo) / span;  low = nLo - s_lo / q;  high = low + 16 / q
// from the unrounded low code; the order of these steps decides the rounding
// of a code that lands on a half.
struct SensorOutput {
    double nLo = 0;
    double span = 0;
    double lowTarget = 0;
    double highTarget = 0;
};
inline constexpr SensorOutput kOutput4to20mA{250, 3200, 4, 20};
inline constexpr SensorOutput kOutputPlusMinus1000mV{250, 3500, -1000, 1000};

// Halves to even; no codes when the readings are equal or a code falls
// outside 0 to 65535.
OutputCorrection sensor_output_codes(const SensorOutput& output, double lowReading,
                                     double highReading);

// The five nA points of the RS485 module and the words its calculation writes.
// The module is driven with this code at each point but 0 nA; the gains
// follow from the currents measured there.
inline constexpr qint32 kNanoampPointCode = 3900;
struct NanoampReadings {
    double r0 = 0;
    double r36 = 0;
    double r146 = 0;
    double r600 = 0;
    double r5000 = 0;
};

// The tolerance of one reading for the calculation: the first reading out of
// its band stops it with its box.
std::optional<Refusal> nanoamp_tolerance_fault(const NanoampReadings& r, bool with5000);

struct NanoampWord {
    int word = 0;
    qint32 value = 0;
    bool operator==(const NanoampWord&) const = default;
};
// The zero offset and the gains, in the order they are written: words 2, 11,
// 3, 4 and (with the 5000 nA range) 5. Each is floor(x + 0.5); the zero offset
// may exceed 32767 and goes out as its 16-bit pattern. The computed values,
// which the window keeps in place of the readings, land in `kept`. Only for
// readings inside their bands (nothing otherwise).
QList<NanoampWord> nanoamp_words(const NanoampReadings& r, bool with5000,
                                 NanoampReadings* kept = nullptr);
