#pragma once

#include "instruments/calibration/calibration_values.h"
#include "instruments/calibration/reading_tolerance.h"

#include <QString>
#include <QtGlobal>
#include <optional>

// The V5653 load-cell module as its windows see it: parameter words,
// commands, the hardware and software targets with their nominal output
// codes, and the arithmetic of the output correction, of the raw-data
// extrapolation and of 22-bit converter values.
namespace loadcell {

// Parameter words (16 bits each).
namespace words {
constexpr int kAdcMin = 1;  // converter reading of the unloaded cell ("A0")
constexpr int kAdcMax = 2;  // converter reading at full load ("A1", raw-data tools)
constexpr int kDac4mA = 3;  // output code for 4 mA ("A2")
constexpr int kDac20mA = 4; // output code for 20 mA ("A3")
constexpr int kPoti = 5;    // trim potentiometer position, read only
constexpr int kZero = 6;    // the 4 mA point in 1/100 % of the span
constexpr int kGain = 7;    // the 20 mA point in 1/100 % of the span
constexpr int kIntegration = 8;
constexpr int kAdcMiddle = 9;
constexpr int kConfig = 10;
constexpr int kAdcMinHigh = 11; // upper part of the 22-bit minimum
constexpr int kAdcMaxHigh = 12; // upper part of the 22-bit maximum
} // namespace words

// Commands beyond the word access.
namespace commands {
// The unlock and lock are every instrument's (kUnlockCommand, kLockCommand).
inline const QString kRead = QStringLiteral("T9"); // 0: last measurement, 1: firmware x 100
inline const QString kCaptureMin = QStringLiteral("A0");
inline const QString kCaptureMax = QStringLiteral("A1");
inline const QString kDrive4mA = QStringLiteral("A2");
inline const QString kDrive20mA = QStringLiteral("A3");
inline const QString kMeasure = QStringLiteral("A4");
inline const QString kTakeOver = QStringLiteral("A5");
} // namespace commands

// Bits of the hardware configuration word; the other bits are kept.
namespace config_bits {
constexpr qint32 k22Bit = 1 << 0;
constexpr qint32 kExternalSupply = 1 << 1;
constexpr qint32 kOffsetPoti = 1 << 2;
} // namespace config_bits

// Where the calibration windows keep what the technician chose last: the
// section and the keys both the factory calibration and the per-variant
// windows read.
namespace settings_keys {
inline const QString kSection = QStringLiteral("V5653");
inline const QString kExternalSupply = QStringLiteral("Extern Power Supply");
inline const QString kOffset = QStringLiteral("Offsetabgleich");
inline const QString kConfig = QStringLiteral("iI16_Config");
} // namespace settings_keys

// The integration count the module takes.
constexpr double kIntegrationLow = 1;
constexpr double kIntegrationHigh = 32767;

// The largest raw value of the 22-bit converter that the windows take.
constexpr qint32 kAdc22Max = 2097151;

enum class Hardware { V03, V05, V08_12Bit, V08_22Bit };
enum class Software { V100, V101, V200 };

struct LoadCellTarget {
    Hardware hardware = Hardware::V03;
    Software software = Software::V100;
};

// The codes with which the output is driven for the two readings.
OutputSetPoints nominal_dac_codes(const LoadCellTarget& target);

// The middle-input capture exists from hardware 05 on.
bool offers_middle_capture(Hardware hardware);
// The raw-data tools and the read-back of the captures exist from software 1.01 on.
bool offers_raw_data(Software software);
bool is_22bit(Hardware hardware);
// The bounds of a raw converter value typed or computed for this hardware.
qint32 adc_max(Hardware hardware);

// Word 10 from the stored value: bits 0 to 2 as given, the others kept.
qint32 configuration_word(qint32 stored, bool bit22, bool externalSupply, bool offsetPoti);

// The measured currents that the output correction takes (mA, both bounds
// in): wider than those of the other current outputs, and so named in the
// boxes that refuse a reading.
inline constexpr ReadingTolerance kLoadCell4mATolerance{"4mA", 3.0, 5.5};
inline constexpr ReadingTolerance kLoadCell20mATolerance{"20mA", 18.0, 23.0};

// The output correction: refused (with its box) or the two codes.
struct DacCorrection {
    enum class Outcome { Codes, Refused4mA, Refused20mA, OutOfRange };
    Outcome outcome = Outcome::Codes;
    qint32 low = 0;
    qint32 high = 0;
};
DacCorrection correct_dac_two_point(const OutputSetPoints& nominal, double i4, double i20);

// The box of a refused correction.
using ::Refusal;
std::optional<Refusal> correction_refusal(DacCorrection::Outcome outcome);

// ADC maximum extrapolated from a reading at a reference weight: nothing when
// an input is 0 or the result is not a finite 32-bit value.
std::optional<qint32> extrapolate_adc_max(double adcMin, double raw, double referenceWeight,
                                          double endWeight);

// 22-bit values over a low and a high word.
qint32 join_adc22(qint32 lowWord, qint32 highWord);
struct Adc22Words {
    qint32 low = 0;  // the 16-bit pattern, 0 to 65535
    qint32 high = 0; // as signed 16 bits
};
Adc22Words split_adc22(qint32 value);

// The firmware label of the read-out: the version x 100 as a decimal number
// (101 "1.01", 200 "2"), "----" for 0.
QString firmware_text(qint32 versionTimes100);

// Points of the range setup, in 1/100 % of the calibrated span.
namespace range {
constexpr qint32 kGap = 100; // 1 %
constexpr double kPercentHigh = 130;
// A point moved away from the other one when the two lie closer than the gap:
// nothing when they are far enough apart.
std::optional<qint32> gap_point(qint32 point, qint32 other);
// The tared percentage of a reading between the captured minimum and maximum;
// nothing when the span is 0 or the result is not finite.
std::optional<double> tare_percent(qint32 reading, qint32 adcMin, qint32 adcMax);
// A point fits its signed 16-bit word.
bool fits_word(qint64 point);
} // namespace range

} // namespace loadcell
