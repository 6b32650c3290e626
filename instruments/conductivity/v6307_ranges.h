#pragma once

#include "instruments/settings/option_choice.h"

#include <QtGlobal>
#include <array>

// The V6307/R6573 keeps its range in bits 4-6 of the option word (word 39) and
// its cell constant as a code in word 60; a cell constant allows some of the
// ranges only.

// Range codes 1 to 6 (bits 4-6 of the option word), in the window's order.
extern const std::array<OptionChoice, 6> kV6307Ranges;
// Cell-constant codes 1 to 4 (word 60).
extern const std::array<OptionChoice, 4> kV6307CellConstants;

constexpr qint32 kV6307RangeMask = 0x70;
constexpr int kV6307RangeShift = 4;
constexpr qint32 kV6307ManualTemperature = 0x80;
// What a word 60 without a cell-constant code stands for: C = 1 with 0 ... 2000uS.
constexpr int kV6307DefaultCellConstant = 3;
constexpr int kV6307DefaultRange = 4;

// The range code in bits 4-6 of an option word (0 and 7 name no range).
int v6307_range_code(qint32 optionWord);
// The option word with bits 4-6 replaced by a range code.
qint32 with_v6307_range(qint32 optionWord, int rangeCode);
// The cell-constant code of word 60 (its low 4 bits, 1 to 4), or 0 for none.
int v6307_cell_constant(qint32 word60);

// Whether a cell constant allows a range.
bool v6307_range_allowed(int cellConstant, int rangeCode);
// The range that takes the place of one the cell constant does not allow.
int v6307_replacement_range(int cellConstant);
