#pragma once

#include "instruments/display/display_words.h"

#include <QString>
#include <QtGlobal>
#include <optional>

// The arithmetic of the V6281/R6573 factory calibration, apart from its window.

// What an erased input calibration word (-1) is replaced by when the window
// opens: the zero points (words 2 to 5) get 400, the full-scale points 15000.
qint32 erased_calibration_default(int word);

// The value a word checked at opening is written back with (words 19 to 23
// and 27); the value itself when it lies in its range.
qint32 repaired_at_opening(int word, qint32 value);

// "FW: V2.10" for 0x210: one version digit per hexadecimal digit.
QString firmware_label(qint32 firmware);

// The set points with which the current output is driven for the two
// readings, and their distance: the firmware after 0x220 has a finer
// converter.
struct OutputSetPoints {
    qint32 low = 0;  // sent with "A4"
    qint32 high = 0; // sent with "A9"
    qint32 span() const { return high - low; }
};
OutputSetPoints output_set_points(qint32 firmware);

// The codes for 1 mA and 20 mA from the currents measured at the two set
// points. Equal readings give no slope and a code outside 0 to 65535 does not
// fit the command, so neither yields codes.
struct OutputCorrection {
    enum class Outcome { Codes, EqualReadings, OutOfRange };
    Outcome outcome = Outcome::Codes;
    qint32 at1mA = 0;
    qint32 at20mA = 0;
};
OutputCorrection output_correction(const OutputSetPoints& points, double lowReading,
                                   double highReading);

// Minimum time of the frequency input: entered in seconds from 0.1 to 326,
// held in steps of 0.065536 s.
constexpr double kMinimumTimeStep = 0.065536;
constexpr double kMinimumTimeLow = 0.1;
constexpr double kMinimumTimeHigh = 326.0;
qint32 minimum_time_word(double seconds);
QString minimum_time_text(double seconds); // "0.###0": four decimals

// Gain of the second input range: the word holds gain x 100 from 1 to 1000.
// An entry is taken when its word lies there, so the next opening keeps it.
constexpr qint32 kSecondRangeGainLow = 1;
constexpr qint32 kSecondRangeGainHigh = 1000;
constexpr qint32 kSecondRangeGainNeutral = 100;
bool second_range_gain_valid(qint32 word);
std::optional<qint32> second_range_gain_word(double gain);

// The serial number is one unsigned 16-bit word.
QString serial_text(qint32 word);
// The word of a typed serial number (rounded, halves to even); nothing
// outside 0 to 65535.
std::optional<qint32> serial_word(double number);
