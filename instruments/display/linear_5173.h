#pragma once

#include "instruments/display/range_model.h"

#include <QtGlobal>

// The V5173's own rules of its range window, apart from its widgets: the
// range model of every display generation with the V5173's values, its flags
// word, the five-digit display and the values it offers the limit dialog.

// Display ends of -2000 to 10000 parts, -20000 to 100000 on a five-digit
// display. A range read back shows its input ends with two decimals; only the
// voltage and current codes are read back with their ends.
RangeRules range_rules_5173(bool fiveDigit);

// What the display shows: bits 12-13 of the flags word.
enum class DisplayMode { Actual = 0, Minimum = 1, Maximum = 2 };
// The code 3 reads as the actual value.
DisplayMode display_mode_of_flags(qint32 flags);

// The flags word a range is programmed with: the instrument's bits 8-11
// (limit contacts) and 14-15 as they are, then the decimals (0 to 4), the
// input-kind code and the display mode.
qint32 range_flags_5173(qint32 instrumentFlags, int decimals, int kindCode, DisplayMode mode);

// A five-digit display keeps a range of at most 12000 parts in its table,
// shifted down by 1000 k parts; word 10 holds the offset 100 k.
constexpr double kFiveDigitSpan = 12000;
bool five_digit_span_fits(double ua, double oa);
// k = UA / 1000 rounded down: 25000 gives 25, -1500 gives -2.
qint32 five_digit_k(double ua);

// The filter as the bar shows it: outside 1 to 64 it becomes 8, then the
// power of two nearest to it (halves of the exponent to even): 12 gives 16.
qint32 filter_5173(qint32 value);

// A limit offered to the limit dialog lies within the range's display ends
// (the upper end first, so that with a reversed range the lower end wins); a
// hysteresis within 1 to 6000.
qint32 limit_within(qint32 value, qint32 lower, qint32 upper);
qint32 hysteresis_within(qint32 value);
