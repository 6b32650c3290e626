#pragma once

#include "instruments/display/calibration_6281.h"

#include <QtGlobal>

// The rules of the V5281/V5376 factory calibration, apart from its window.

// The current output is driven with these codes for the two readings.
constexpr OutputSetPoints kOutputSetPoints5281{1500, 3500};

// What a reading box shows for a text that is no number; never used as a
// reading.
constexpr double kLowReadingSubstitute5281 = 5.0;
constexpr double kHighReadingSubstitute5281 = 15.0;

// The value a word checked at opening is written back with (words 14, 15, 19
// to 23 and 27); the value itself when it lies in its range. The display
// values at the output's ends may take what the range window's display
// fields take (-2000 to 10000), and the frequency full scale what a range of
// 0 to 1000 Hz writes (1001), so that opening the window never changes what
// the range and output windows programmed.
qint32 bounded_at_opening_5281(int word, qint32 value);
