#pragma once

#include "common/table_state.h"

// Where an instrument keeps the 33-point curve (TableState): input point i in
// word kTableIn + i, output point i in word kTableOut + i. The display
// instruments (whose output points are display values) and the isolating
// amplifiers keep it there alike; the table transfer writes it there.
namespace curve_table_words {

constexpr int kPoints = TableState::kPoints;
constexpr int kTableIn = 62;                           // input points 0 to 32 (62 .. 94)
constexpr int kTableOut = 95;                          // output points 0 to 32 (95 .. 127)
constexpr int kTableInLast = kTableIn + kPoints - 1;   // 94
constexpr int kTableOutLast = kTableOut + kPoints - 1; // 127

} // namespace curve_table_words
