/*
 * Holds the V5768 option tables for both firmware generations and the rules for reading and
 * changing the words behind them. On the old generation one range code covers probe and cell
 * constant; on the new one a range index is checked against a K-factor code.
 */
#include "instruments/conductivity/v5768_ranges.h"

#include "instruments/conductivity/conductive_range_codes.h"

#include <algorithm>

namespace {

// The old generation's inductive range codes: bit 8 set.
constexpr std::array<OptionChoice, 4> kV5768InductiveRangeCodes{{
    {"Opt_2mSind", "0 ... 2mS", 0x110},
    {"Opt_20mSind", "0 ... 20mS", 0x116},
    {"Opt_200mSind", "0 ... 200mS", 0x115},
    {"Opt_2Sind", "0 ... 2S", 0x114},
}};

} // namespace

const std::array<OptionChoice, 13> kV5768RangeCodes =
    conductive_range_choices<13>(&ConductiveRangeCode::captionV5768, kV5768InductiveRangeCodes);

const std::array<OptionChoice, 6> kV5768ConductiveRanges{{
    {"Opt_2uS", "0 ... 2uS", 1},
    {"Opt_20uS", "0 ... 20uS", 2},
    {"Opt_200uS", "0 ... 200uS", 3},
    {"Opt_2000uS", "0 ... 2000uS", 4},
    {"Opt_20mS", "0 ... 20mS", 5},
    {"Opt_200mS", "0 ... 200mS", 6},
}};

const std::array<OptionChoice, 4> kV5768InductiveRanges{{
    {"Opt_2mSinduktiv", "0...2mS", 4},
    {"Opt_20mSinduktiv", "0...20mS", 5},
    {"Opt_200mSinduktiv", "0...200mS", 6},
    {"Opt_2Sinduktiv", "0...2S", 7},
}};

const std::array<OptionChoice, 5> kV5768KFactors{{
    {"Opt_kfa100", "1.00", 1},
    {"Opt_kfa010", "0.10", 2},
    {"Opt_kfa001", "0.01", 3},
    {"Opt_kfa1000", "10.0", 4},
    {"Opt_kfaind", "induktiv", 5},
}};

qint32 with_v5768_range_code(qint32 config, int code) {
    // Choosing 0x110 in a word 0x56 clears 0x11F, leaving 0x40, and gives 0x150: the output bit
    // survives.
    const qint32 replaced = code & kV5768InductiveProbe ? kV5768RangeCodeMask : 0x1F;
    return (config & ~replaced) | code;
}

int v5768_inductive_option(int rangeIndex) {
    if (rangeIndex < 1 || rangeIndex > 7)
        return -1;
    // Index 2 is raised to 4 and gives option 0; index 7 gives option 3.
    return std::max(rangeIndex, 4) - 4;
}

bool v5768_range_allowed(int kFactor, int rangeIndex) {
    // The lowest and highest conductive range index of K-factor codes 1 to 4.
    static constexpr std::array<std::pair<int, int>, 4> kAllowed{{{2, 5}, {1, 3}, {1, 2}, {5, 6}}};
    // The inductive code 5 has no row in the table and is not restricted here.
    if (kFactor < 1 || kFactor > 4)
        return true;
    const auto [lowest, highest] = kAllowed[static_cast<size_t>(kFactor - 1)];
    return rangeIndex >= lowest && rangeIndex <= highest;
}

double v5768_temperature_limit_ma(qint32 word67) {
    // A word of 650 gives 6.5 x 1.53846, about 10 mA; the clamp keeps results within 0 to 21.
    return std::clamp(word67 / 100.0 * 1.53846, 0.0, 21.0);
}

QString decimal_version_text(qint32 version) {
    const int major = version / 100;
    return QString::number(major) + QLatin1Char('.') +
           QString::number((version - 100 * major) / 10) + QString::number(version % 10);
}
