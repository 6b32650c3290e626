#pragma once

#include "instruments/settings/option_choice.h"

#include <array>
#include <cstddef>
#include <span>
#include <stdexcept>

// The V5307/V5376 and the V5768 below firmware 200 keep the same conductive
// range codes in bits 0-4 of word 1 (the range together with the cell
// constant) and offer them through options of the same names. Each family
// words the captions its own way: the V5307 pads some of them wider, and
// those blanks show in the window, so each family keeps its own text.
struct ConductiveRangeCode {
    const char* option;
    int code;
    const char* captionV5307; // nullptr: not offered by the V5307
    const char* captionV5768; // nullptr: not offered by the V5768
};

// Top to bottom as both windows offer them.
inline constexpr std::array<ConductiveRangeCode, 11> kConductiveRangeCodes{{
    {"Opt_2uSC001", 0x03, "0 ... 2uS      C=0.01", "0 ... 2uS      C=0.01"},
    {"Opt_20uSC001", 0x02, "0 ... 20uS    C=0.01", "0 ... 20uS    C=0.01"},
    {"Opt_200uSC001", 0x01, "0 ... 200uS  C=0.01", nullptr},
    {"Opt_2uSC01", 0x0B, "0 ... 2uS       C=0.1", "0 ... 2uS      C=0.1"},
    {"Opt_20uSC01", 0x0A, "0 ... 20uS     C=0.1", "0 ... 20uS    C=0.1"},
    {"Opt_200uSC01", 0x09, "0 ... 200uS   C=0.1", "0 ... 200uS  C=0.1"},
    {"Opt_20uSC1", 0x12, "0 ... 20uS     C=1.0", "0 ... 20uS    C=1.0"},
    {"Opt_200uSC1", 0x11, "0 ... 200uS   C=1.0", "0 ... 200uS  C=1.0"},
    {"Opt_2000uSC1", 0x10, "0 ... 2000uS C=1.0", "0 ... 2000uS C=1.0"},
    {"Opt_20mSC1", 0x16, "0 ... 20mS    C=1.0", "0 ... 20mS    C=1.0"},
    {"Opt_200mSC10", 0x19, "0 ... 200mS  C=10", nullptr},
}};

// One family's choice of range codes: the codes it offers with its own
// captions, in the table's order, then `more`. N must be their number; the
// build stops where it is not.
template <std::size_t N>
consteval std::array<OptionChoice, N>
conductive_range_choices(const char* ConductiveRangeCode::*caption,
                         std::span<const OptionChoice> more = {}) {
    std::array<OptionChoice, N> out{};
    std::size_t n = 0;
    for (const ConductiveRangeCode& row : kConductiveRangeCodes)
        if (row.*caption)
            out.at(n++) = {row.option, row.*caption, row.code};
    for (const OptionChoice& c : more)
        out.at(n++) = c;
    if (n != N)
        throw std::logic_error("a range code choice of the wrong length");
    return out;
}
