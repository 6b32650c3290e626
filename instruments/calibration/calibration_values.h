#pragma once

#include "instruments/calibration/refusal.h"

#include <QString>
#include <QtGlobal>
#include <optional>

// Values and arithmetic that the factory-calibration windows of several
// families share, apart from their windows.

// "FW: V2.10" for 0x210, "FW: Demo" offline (firmware_label_text).
QString firmware_label(qint32 firmware);

// The set points with which a current output is driven for the two readings
// of its two-point correction, and their distance.
struct OutputSetPoints {
    qint32 low = 0;
    qint32 high = 0;
    qint32 span() const { return high - low; }
};

// The codes for two target currents from the currents measured at the two set
// points (two_point_code, rounded halves to even). Equal readings give no
// slope and a code outside 0 to 65535 does not fit the command, so neither
// yields codes.
struct OutputCorrection {
    enum class Outcome { Codes, EqualReadings, OutOfRange };
    Outcome outcome = Outcome::Codes;
    qint32 lowCode = 0;  // the code for lowTarget
    qint32 highCode = 0; // the code for highTarget
};
OutputCorrection output_correction(const OutputSetPoints& points, double lowReading,
                                   double highReading, double lowTarget = 1.0,
                                   double highTarget = 20.0);

// Why a correction gave no codes, as the calibration windows tell it (German,
// as those windows speak); empty for Codes.
QString output_correction_refusal(OutputCorrection::Outcome outcome);

// That reason under the window's `title`, as the box that refuses the
// readings: nothing is sent.
Refusal correction_refusal(OutputCorrection::Outcome outcome, const QString& title);

// The serial number is one unsigned 16-bit word.
QString serial_text(qint32 word);
// The word of a typed serial number (rounded, halves to even); nothing
// outside 0 to 65535.
std::optional<qint32> serial_word(double number);

// The hardware options of the V6281 and V6307 families: converter and digits
// in word 1, limit contacts, USB and Modbus in word 39.
namespace hardware_bits {
constexpr int kFlagsWord = 1;
constexpr int kOptionWord = 39;
constexpr int kExternalConverter = 14; // of the flags word
constexpr int kFiveDigits = 15;        // of the flags word
constexpr int kLimitContacts = 0;      // of the option word
constexpr int kUsb = 1;
constexpr int kModbus = 2;
} // namespace hardware_bits
