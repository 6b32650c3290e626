#pragma once

#include "common/curve_table_words.h"

// The words of the display instruments (V5281/V5376, V6281/R6573) that the
// output scaling, temperature sensor and limit-contact dialogs read and write
// themselves, and the layout of the flags word they rewrite. The display
// family's own windows use the same numbers: their map
// (instruments/display/display_words.h) continues this namespace with the
// words only they address.
namespace display_words {

constexpr int kFlags = 1;               // bit layout below
constexpr int kOutputDisplayStart = 19; // display value at output start
constexpr int kOutputDisplayEnd = 20;   // display value at output end
constexpr int kOutputMin = 21;          // mA x 100
constexpr int kOutputMax = 22;          // mA x 100
constexpr int kFilter = 27;             // display filter 1 .. 64
constexpr int kUnit1 = 35;              // unit characters 1 to 4, 32-bit
constexpr int kUnit2 = 36;              // unit characters 5 to 8, 32-bit
// The curve table, 32-bit words here, where every instrument with one keeps
// it; its output points are the display points.
using curve_table_words::kPoints;
using curve_table_words::kTableIn;
using curve_table_words::kTableInLast;
using curve_table_words::kTableOut;
using curve_table_words::kTableOutLast;

// Flags word.
constexpr int kDecimalsMask = 0x0003;
constexpr int kKindMask = 0x00F0;
constexpr int kRangeBits = 0x00FF; // rewritten by programming a range
constexpr int kFiveDigit = 0x8000; // display from -100000 to 100000 parts

// Input-kind codes of the flags word.
constexpr int kKindVolt1 = 0x00;
constexpr int kKindVolt10 = 0x10;
constexpr int kKindCurrent = 0x20;
constexpr int kKindTemperature = 0x40;
constexpr int kKindFrequency = 0x80;

} // namespace display_words
