#include "instruments/conductivity/v5307_ranges.h"

const std::array<OptionChoice, 11> kV5307Ranges{{
    {"Opt_2uSC001", "0 ... 2uS      C=0.01", 0x03},
    {"Opt_20uSC001", "0 ... 20uS    C=0.01", 0x02},
    {"Opt_200uSC001", "0 ... 200uS  C=0.01", 0x01},
    {"Opt_2uSC01", "0 ... 2uS       C=0.1", 0x0B},
    {"Opt_20uSC01", "0 ... 20uS     C=0.1", 0x0A},
    {"Opt_200uSC01", "0 ... 200uS   C=0.1", 0x09},
    {"Opt_20uSC1", "0 ... 20uS     C=1.0", 0x12},
    {"Opt_200uSC1", "0 ... 200uS   C=1.0", 0x11},
    {"Opt_2000uSC1", "0 ... 2000uS C=1.0", 0x10},
    {"Opt_20mSC1", "0 ... 20mS    C=1.0", 0x16},
    {"Opt_200mSC10", "0 ... 200mS  C=10", 0x19},
}};

qint32 with_v5307_range(qint32 config, int code) {
    return (config & ~kV5307RangeMask) | (code & kV5307RangeMask);
}
