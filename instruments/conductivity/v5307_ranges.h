#pragma once

#include "instruments/settings/option_choice.h"

#include <QtGlobal>
#include <array>

// The V5307/V5376 configuration word (word 1): bits 0-4 the range code (the
// range together with the cell constant), bit 5 manual temperature, bit 6 a
// 4 to 20 mA output (below firmware 0x205), bits 8-11 the inversions of the
// limit contacts.
// The eleven range codes (bits 0-4), top to bottom as the window offers them.
extern const std::array<OptionChoice, 11> kV5307Ranges;

constexpr qint32 kV5307RangeMask = 0x1F;
constexpr qint32 kV5307ManualTemperature = 0x20;
constexpr qint32 kV5307Output4To20mA = 0x40;
// An erased or foreign word becomes this whole configuration: 0 to 20 mS with
// C = 1.0, Pt100 temperature, 0 to 20 mA, no inversions.
constexpr qint32 kV5307FallbackConfig = 0x16;
// From this firmware on, the output has a free minimum and maximum.
constexpr qint32 kV5307FreeOutputFirmware = 0x205;

// The configuration word with bits 0-4 replaced by a range code.
qint32 with_v5307_range(qint32 config, int code);
