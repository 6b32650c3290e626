/*
 * Describes the controller's parameters in one table, fixes the order of three transfers over
 * them, and converts between raw integers and what the window works with: flag bits, ranges,
 * layouts and typed text. The transfer orders carry bare numbers, which param() resolves to width
 * and layout. The conversions are pure functions without shared state, and the read and write
 * halves of a pair must change together or a value will not survive the round trip.
 */
#include "instruments/ph/controller_params.h"

#include "common/entry_rules.h"
#include "common/numbers.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace v6172 {

namespace {

using L = Layout;

// The numbers ascend with gaps, so a row is found by its number and not by its position. Parameter
// 3 is wide because its 19 flag bits do not fit into 16, and 74 to 76 are wide because each packs
// two 16-bit halves.
constexpr Param kParams[] = {
    {0, false, 0, L::Both},           {1, false, 11, L::Both},
    {2, false, 0, L::Both},           {3, true, 0, L::Both},
    {18, false, 11, L::Both},         {19, false, 11, L::Limit},
    {20, false, 11, L::Limit},        {21, false, 11, L::Controller},
    {22, false, 11, L::Controller},   {23, false, 11, L::Controller},
    {24, false, 11, L::Controller},   {25, false, 11, L::ControllerPh},
    {26, false, 11, L::ControllerPh}, {27, true, 11, L::Limit},
    {28, true, 11, L::Limit},         {29, true, 11, L::Controller},
    {30, true, 11, L::Controller},    {31, true, 11, L::Controller},
    {32, true, 11, L::Controller},    {33, false, 11, L::ControllerMv},
    {34, false, 11, L::ControllerMv}, {35, true, 11, L::Both},
    {36, false, 11, L::Both},         {37, false, 2, L::Both},
    {38, false, 2, L::Both},          {41, false, 2, L::Limit},
    {42, false, 2, L::Limit},         {43, false, 2, L::Limit},
    {44, false, 2, L::Limit},         {51, true, 11, L::Both},
    {52, false, 11, L::Both},         {53, false, 11, L::Both},
    {54, false, 11, L::Both},         {66, false, 2, L::Both},
    {69, false, 11, L::ControllerPh}, {70, false, 11, L::ControllerPh},
    {71, false, 11, L::ControllerMv}, {72, false, 11, L::ControllerMv},
    {74, true, 11, L::Both},          {75, true, 11, L::Both},
    {76, true, 11, L::Both},          {81, false, 11, L::Both},
    {82, false, 11, L::Both},         {83, true, 11, L::Both},
    {84, true, 11, L::Both},          {85, false, 2, L::Both},
    {86, false, 2, L::Both},          {87, false, 2, L::Both},
    {88, false, 2, L::Both},          {89, false, 10, L::Both},
    {90, false, 2, L::Limit},         {91, false, 2, L::Both},
    {92, false, 2, L::Both},          {93, false, 11, L::Controller},
    {94, false, 11, L::Controller},   {96, false, 2, L::Both},
};

// Identification, variant and serial number first; the flag words late, so
// that the options follow the values.
constexpr int kReadAll[] = {0,  53, 1,  27, 28, 83, 84, 35, 51, 31, 32, 29, 30, 74,
                            75, 76, 19, 20, 81, 82, 36, 52, 18, 89, 25, 69, 33, 71,
                            23, 21, 26, 70, 34, 72, 24, 22, 93, 94, 66, 2,  41, 42,
                            43, 44, 85, 86, 87, 88, 37, 38, 96, 90, 91, 92, 3};

// The packed ranges 74 to 76 go first here, ahead of the values. Parameters 0, 1, 53 and 54 are
// left out, so identity, serial number, variant and firmware are never part of this transfer.
constexpr int kProgram[] = {74, 75, 76, 19, 20, 81, 82, 66, 18, 89, 2,  3,  41, 42, 43, 44, 85, 86,
                            87, 88, 90, 91, 92, 36, 52, 37, 38, 96, 25, 69, 23, 21, 26, 70, 24, 22,
                            93, 94, 27, 28, 83, 84, 35, 51, 31, 32, 29, 30, 33, 71, 34, 72};

// Holds the same 52 numbers as kProgram in another order: the ranges come after the values here,
// so the two lists cannot stand in for each other.
constexpr int kFileLoad[] = {19, 20, 81, 82, 66, 18, 89, 2,  3,  41, 42, 43, 44, 85, 86, 87, 88, 90,
                             91, 92, 36, 52, 37, 38, 96, 25, 69, 33, 71, 23, 21, 26, 70, 34, 72, 24,
                             22, 93, 94, 74, 75, 76, 27, 28, 83, 84, 35, 51, 31, 32, 29, 30};

// 52 is the table's 56 rows without 0, 1, 53 and 54; reading adds 0, 1 and 53 again and makes 55.
// Only the counts are compared, so a new parameter has to be entered in each list by hand.
static_assert(std::size(kProgram) == 52 && std::size(kFileLoad) == 52 && std::size(kReadAll) == 55);

} // namespace

const std::span<const Param> params() {
    return kParams;
}

// Searches the table from the front and returns a copy of the row, so the caller holds no pointer
// into it.
std::optional<Param> param(int number) {
    const auto it = std::find_if(std::begin(kParams), std::end(kParams),
                                 [number](const Param& p) { return p.number == number; });
    if (it == std::end(kParams))
        return std::nullopt;
    return *it;
}

const std::span<const int> read_all_order() {
    return kReadAll;
}

const std::span<const int> program_order() {
    return kProgram;
}

const std::span<const int> file_load_order() {
    return kFileLoad;
}

// The cast to unsigned comes before the mask so that a sign-extended word keeps its pattern:
// -32768 becomes 0x8000, which is bit 15 alone.
Flags1 read_iflags(qint32 value) {
    return Flags1(static_cast<quint32>(value) & 0xFFFFu);
}

// The result is 0 to 65535 and never negative: a word read as -32768 goes back as 32768, with the
// same 16 bits.
qint32 write_iflags(const Flags1& bits) {
    return static_cast<qint32>(bits.to_ulong());
}

// The mask keeps 19 bits, so 0x80001 is read as 1 and bit 19 is gone when the word is written
// back.
Flags2 read_igwbereich(qint32 value) {
    return Flags2(static_cast<quint32>(value) & 0x7FFFFu);
}

qint32 write_igwbereich(const Flags2& bits) {
    return static_cast<qint32>(bits.to_ulong());
}

// Both halves are masked, because the sign bits of a negative maximum would otherwise overwrite
// the minimum. Example: -1000 and 1000 give 0xFC18 and 0x03E8, packed 0xFC1803E8.
qint32 pack_range(qint32 min, qint32 max) {
    return static_cast<qint32>(((static_cast<quint32>(min) & 0xFFFFu) << 16) |
                               (static_cast<quint32>(max) & 0xFFFFu));
}

// The casts to qint16 restore the sign, so 0xFC18 is -1000 again. A half above 32767 does not
// survive the trip: 40000 comes back as -25536.
Range unpack_range(qint32 packed) {
    const auto p = static_cast<quint32>(packed);
    return {static_cast<qint16>(p >> 16), static_cast<qint16>(p & 0xFFFFu)};
}

// The codes are listed singly since no range or parity test fits them: 2 and 3 belong here, 1 and
// 4 do not.
bool is_limit_layout(qint32 variant) {
    switch (variant) {
    case 0:
    case 2:
    case 3:
    case 5:
    case 7:
    case 9:
    case 11:
    case 13:
        return true;
    default:
        return false;
    }
}

// The measuring mode counts only in the controller layout. With variant 1 and mvMode true,
// ControllerMv is shown and ControllerPh hidden; with variant 2 both are hidden in either mode.
bool shown_in(Layout layout, qint32 variant, bool mvMode) {
    const bool limit = is_limit_layout(variant);
    switch (layout) {
    case Layout::Both:
        return true;
    case Layout::Limit:
        return limit;
    case Layout::Controller:
        return !limit;
    case Layout::ControllerPh:
        return !limit && !mvMode;
    case Layout::ControllerMv:
        return !limit && mvMode;
    }
    return true;
}

// Example: "7,05" with 2 decimals gives 705.
std::optional<qint32> text_value(const QString& text, int decimals) {
    const std::optional<double> n = parse_number(text.trimmed());
    // This coarse limit, a little above the 32-bit range, keeps huge numbers, infinities and NaN
    // away from the integer conversion, which could not represent them.
    if (!n || !std::isfinite(*n) || std::abs(*n) * std::pow(10.0, decimals) > 2.2e9)
        return std::nullopt;
    // The exact limit is tested after rounding, in 64 bits: 21500000 with 2 decimals is 2.15e9,
    // passes the coarse test and is refused here.
    const qint64 v = scale_to_int(*n, decimals);
    if (v < std::numeric_limits<qint32>::min() || v > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return static_cast<qint32>(v);
}

} // namespace v6172
