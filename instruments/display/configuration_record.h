#pragma once

#include "common/table_state.h"
#include "common/texts.h"

#include <QList>
#include <QtGlobal>
#include <array>
#include <optional>
#include <span>

// The configuration of a V6281/R6573 (and V5281/V5376) display instrument as
// it travels in the parameter block of a curve table file, elements 0 to 14;
// the V5173 carries a part of it (below). The words named are the V6281's.
struct DisplayConfiguration {
    qint32 flags = 0;              // word 1
    qint32 zero = 0;               // word 17
    qint32 gain = 0;               // word 16
    qint32 outputDisplayStart = 0; // word 19
    qint32 outputDisplayEnd = 0;   // word 20
    qint32 limit1 = 0;             // word 10
    qint32 limit2 = 0;             // word 11
    qint32 hysteresis1 = 0;        // word 12
    qint32 hysteresis2 = 0;        // word 13
    qint32 filter = 4;             // word 27
    qint32 busAddress = 1;         // word 28
    qint32 responseTime = 4;       // word 29 (and 28 on firmware 0x107)
    qint32 frequencyFullScale = 0; // word 23
    qint32 outputMin100 = 0;       // word 21: mA x 100
    qint32 outputMax100 = 0;       // word 22: mA x 100

    bool operator==(const DisplayConfiguration&) const = default;
};

constexpr int kConfigurationElements = 15;

std::array<qint32, kConfigurationElements> configuration_elements(const DisplayConfiguration& c);

// A parameter block read from a file: the configuration, or why it is refused.
// Each element must lie within what its word holds (and the filter, bus
// address and response time within the instrument's values), so that nothing
// is written that the instrument would take as something else.
struct ConfigurationRead {
    std::optional<DisplayConfiguration> configuration;
    TextPair error;
};
// `present` is the number of parameter lines the file held; `wide` says
// whether limits and hystereses go into 32-bit words (V6281/R6573) or into
// 16-bit ones (V5281/V5376).
ConfigurationRead configuration_from_elements(std::span<const qint32> elements, int present,
                                              bool wide = true);

// Why a curve read from a file does not fit 16-bit table words: the first
// point outside -32768 to 32767; nothing when every point fits.
std::optional<TextPair> narrow_table_refusal(std::span<const qint32> in,
                                             std::span<const qint32> out);

// A whole file: its parameter block, and with 16-bit words its points too.
ConfigurationRead configuration_from_table(const TableState& table, int present, bool wide);

// The V5173 carries its configuration in elements 0 to 12: flags, zero, gain,
// two unused elements (saved as 0, ignored when loaded), limits, hystereses,
// filter, bus address, response time and frequency full scale. The values its
// DisplayConfiguration does not carry stay as `base` holds them.
constexpr int kConfiguration5173Elements = 13;

std::array<qint32, kConfiguration5173Elements>
configuration_5173_elements(const DisplayConfiguration& c);

// Refused when the file holds fewer than 13 elements or when the flags, zero,
// gain, a limit or a hysteresis does not fit its 16-bit word. The filter,
// response time, bus address and frequency full scale are put within what the
// instrument holds instead: the filter outside 1 to 64 becomes 8 and then the
// power of two its bar shows (12 becomes 16); the response time outside 1 to
// 64 becomes 8, a bus address outside 1 to 127 becomes 1, a frequency full
// scale outside 0 to 1000 becomes 1000.
ConfigurationRead configuration_5173_from_elements(std::span<const qint32> elements, int present,
                                                   const DisplayConfiguration& base = {});

// One word of a configuration load, in the order the instrument takes them.
struct ConfigurationWrite {
    int word = 0;
    qint32 value = 0;
    bool wide = false; // 32-bit
    bool operator==(const ConfigurationWrite&) const = default;
};
// Flags, zero, gain, output display ends, limits and hystereses (32-bit when
// `wide`), filter, word 28 (the response time on firmware 0x107, else the bus
// address), response time, frequency full scale, output minimum and maximum.
QList<ConfigurationWrite> configuration_writes(const DisplayConfiguration& c, int firmware,
                                               bool wide = true);

// The V5173's words after its flags word and tables: filter, response time,
// bus address, frequency full scale, limits, hystereses, zero and gain.
QList<ConfigurationWrite> configuration_5173_writes(const DisplayConfiguration& c);
