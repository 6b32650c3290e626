#include "instruments/conductivity/v6307_ranges.h"

const std::array<OptionChoice, 6> kV6307Ranges{{
    {"Opt_2uS", "0 ... 2uS", 1},
    {"Opt_20uS", "0 ... 20uS", 2},
    {"Opt_200uS", "0 ... 200uS", 3},
    {"Opt_2000uS", "0 ... 2000uS", 4},
    {"Opt_20mS", "0 ... 20mS ", 5},
    {"Opt_200mS", "0 ... 200mS", 6},
}};

const std::array<OptionChoice, 4> kV6307CellConstants{{
    {"Opt_C001", "C = 0.01", 1},
    {"Opt_C01", "C = 0.1", 2},
    {"Opt_C1", "C = 1", 3},
    {"Opt_C10", "C = 10", 4},
}};

namespace {

// Per cell constant: the lowest and highest range it allows, and the range
// that replaces one it does not.
struct MatrixRow {
    int lowest;
    int highest;
    int replacement;
};

constexpr std::array<MatrixRow, 4> kMatrix{{
    {1, 3, 3}, // C = 0.01: 2 uS to 200 uS
    {1, 4, 4}, // C = 0.1: 2 uS to 2000 uS
    {2, 5, 4}, // C = 1: 20 uS to 20 mS
    {3, 6, 3}, // C = 10: 200 uS to 200 mS
}};

const MatrixRow* row(int cellConstant) {
    if (cellConstant < 1 || cellConstant > static_cast<int>(kMatrix.size()))
        return nullptr;
    return &kMatrix[static_cast<size_t>(cellConstant - 1)];
}

} // namespace

int v6307_range_code(qint32 optionWord) {
    return (optionWord & kV6307RangeMask) >> kV6307RangeShift;
}

qint32 with_v6307_range(qint32 optionWord, int rangeCode) {
    return (optionWord & ~kV6307RangeMask) | ((rangeCode << kV6307RangeShift) & kV6307RangeMask);
}

int v6307_cell_constant(qint32 word60) {
    const int code = word60 & 0x0F;
    return code >= 1 && code <= 4 ? code : 0;
}

bool v6307_range_allowed(int cellConstant, int rangeCode) {
    const MatrixRow* r = row(cellConstant);
    return !r || (rangeCode >= r->lowest && rangeCode <= r->highest);
}

int v6307_replacement_range(int cellConstant) {
    const MatrixRow* r = row(cellConstant);
    return r ? r->replacement : 0;
}
