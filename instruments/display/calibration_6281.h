#pragma once

#include "instruments/calibration/calibration_values.h"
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

// The set points with which the current output is driven for the two
// readings ("A4" and "A9"): the firmware after 0x220 has a finer converter.
// Its codes are those for 1 mA and 20 mA (output_correction's targets).
OutputSetPoints output_set_points(qint32 firmware);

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
