#pragma once

#include "instruments/settings/option_choice.h"

#include <QString>
#include <QtGlobal>
#include <array>

// The V5768 keeps its configuration in two ways, by firmware generation (word
// 74, a plain decimal version): below 200 word 1 holds a range code (the
// range with the cell constant, bit 8 for an inductive probe); from 200 on
// word 69 holds a range index and word 53 a K-factor code.

constexpr qint32 kV5768NewGenerationFirmware = 200;

constexpr qint32 kV5768RangeCodeMask = 0x11F;
constexpr qint32 kV5768InductiveProbe = 0x100;
constexpr qint32 kV5768ManualTemperature = 0x20;
constexpr qint32 kV5768Output4To20mA = 0x40;
constexpr qint32 kV5768TemperatureOutput4To20mA = 0x80;
// A foreign range code on the old generation becomes this whole word:
// 0 to 20 mS with C = 1.0, Pt100, both outputs 0 to 20 mA.
constexpr qint32 kV5768FallbackConfig = 0x16;

// Old generation: nine conductive range codes, then four inductive ones.
extern const std::array<OptionChoice, 13> kV5768RangeCodes;
constexpr int kV5768ConductiveRangeCodes = 9;
// The configuration word after choosing a range code: a conductive code
// replaces bits 0-4, an inductive one bits 0-4 and bit 8.
qint32 with_v5768_range_code(qint32 config, int code);

// New generation: range indices 1 to 6 of a conductive probe, 4 to 7 of an
// inductive one.
extern const std::array<OptionChoice, 6> kV5768ConductiveRanges;
extern const std::array<OptionChoice, 4> kV5768InductiveRanges;
// The inductive option for a range index 1 to 7 (below 4 the lowest one), or -1.
int v5768_inductive_option(int rangeIndex);

// K-factor codes 1 to 5; code 5 is the inductive probe.
extern const std::array<OptionChoice, 5> kV5768KFactors;
constexpr int kV5768InductiveKFactor = 5;
// Whether a K-factor code 1 to 4 allows a conductive range index 1 to 6.
bool v5768_range_allowed(int kFactor, int rangeIndex);

// Word 67 holds the temperature output's current limit as mA x 65.
double v5768_temperature_limit_ma(qint32 word67);

// A plain decimal firmware version as its text: 205 gives "2.05".
QString decimal_version_text(qint32 version);
