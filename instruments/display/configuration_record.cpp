/*
 * Translates a display configuration between three forms: the struct, the numbered elements of a
 * curve table file, and the ordered list of words to write. Layout tables pair each element with a
 * struct field and its accepted range, so saving and loading follow the same order. Loading is all
 * or nothing: the first bad element or table point yields an error text and no configuration.
 * Nothing here writes to the instrument; the write lists are only returned to the caller.
 */
#include "instruments/display/configuration_record.h"

#include "instruments/display/display_values.h"
#include "instruments/display/display_words.h"
#include "instruments/display/display_words_5173.h"
#include "instruments/display/linear_5173.h"

#include <limits>

namespace dw = display_words;

namespace {

using C = DisplayConfiguration;

// One element of a parameter block: the value it carries (none for an element
// that is saved as 0 and ignored when loaded) and what its word holds.
struct Element {
    // As a pointer to member it serves both directions: saving reads the field through it, loading
    // sets it. The position in the layout array is the element number in the file, so entries must
    // not be reordered.
    qint32 C::*value;
    const char* nameDe;
    const char* nameEn;
    // The bounds are inclusive and held in 64 bits, as is the value compared with them.
    qint64 low;
    qint64 high;
};

constexpr qint64 kS16Low = -32768;
constexpr qint64 kS16High = 32767;
// Elements arrive as qint32, so a range from kS32Low to kS32High refuses nothing. The V5173 layout
// uses it for values that are ignored or bounded later.
constexpr qint64 kS32Low = std::numeric_limits<qint32>::min();
constexpr qint64 kS32High = std::numeric_limits<qint32>::max();

// In element order. The flags word is a bit pattern: either reading of its 16
// bits is accepted.
const Element kLayout6281[kConfigurationElements] = {
    {&C::flags, "Konfigurationswort", "flags word", kS16Low, 65535},
    {&C::zero, "Nullpunkt", "zero offset", kS16Low, kS16High},
    {&C::gain, "Verstärkung", "gain", kS16Low, kS16High},
    {&C::outputDisplayStart, "Anzeigewert Ausgang Minimum", "display value at output start",
     kS16Low, kS16High},
    {&C::outputDisplayEnd, "Anzeigewert Ausgang Maximum", "display value at output end", kS16Low,
     kS16High},
    {&C::limit1, "Grenzwert 1", "limit contact 1", kS32Low, kS32High},
    {&C::limit2, "Grenzwert 2", "limit contact 2", kS32Low, kS32High},
    {&C::hysteresis1, "Hysterese 1", "hysteresis 1", kS32Low, kS32High},
    {&C::hysteresis2, "Hysterese 2", "hysteresis 2", kS32Low, kS32High},
    {&C::filter, "Reaktionszeit Anzeige", "response time display", 1, 64},
    {&C::busAddress, "Busadresse", "bus address", 1, 127},
    {&C::responseTime, "Reaktionszeit der Kontakte", "response time contacts", 1, 64},
    {&C::frequencyFullScale, "Frequenz Endwert", "frequency full scale", kS16Low, kS16High},
    {&C::outputMin100, "Signalausgang Minimum", "output minimum", kS16Low, kS16High},
    {&C::outputMax100, "Signalausgang Maximum", "output maximum", kS16Low, kS16High},
};

// The V5281/V5376 keeps limits and hystereses in 16-bit words.
const Element kLayout5281[kConfigurationElements] = {
    kLayout6281[0],
    kLayout6281[1],
    kLayout6281[2],
    kLayout6281[3],
    kLayout6281[4],
    {&C::limit1, "Grenzwert 1", "limit contact 1", kS16Low, kS16High},
    {&C::limit2, "Grenzwert 2", "limit contact 2", kS16Low, kS16High},
    {&C::hysteresis1, "Hysterese 1", "hysteresis 1", kS16Low, kS16High},
    {&C::hysteresis2, "Hysterese 2", "hysteresis 2", kS16Low, kS16High},
    kLayout6281[9],
    kLayout6281[10],
    kLayout6281[11],
    kLayout6281[12],
    kLayout6281[13],
    kLayout6281[14],
};

// The V5173 keeps every value in 16 bits. The filter, bus address, response
// time and full scale take any number: loading puts them within bounds.
const Element kLayout5173[kConfiguration5173Elements] = {
    kLayout6281[0],
    kLayout6281[1],
    kLayout6281[2],
    {nullptr, "", "", kS32Low, kS32High},
    {nullptr, "", "", kS32Low, kS32High},
    kLayout5281[5],
    kLayout5281[6],
    kLayout5281[7],
    kLayout5281[8],
    {&C::filter, "Anzeigegeschwindigkeit", "refresh rate", kS32Low, kS32High},
    {&C::busAddress, "Busadresse", "bus address", kS32Low, kS32High},
    {&C::responseTime, "Reaktionszeit der Kontakte", "response time contacts", kS32Low, kS32High},
    {&C::frequencyFullScale, "Frequenz Endwert", "frequency full scale", kS32Low, kS32High},
};

// N is deduced from the layout array, so the result always has exactly one element per layout
// entry. The ranges are not checked when saving.
template <size_t N> std::array<qint32, N> elements_of(const C& c, const Element (&layout)[N]) {
    std::array<qint32, N> e{};
    for (size_t i = 0; i < N; ++i)
        e[i] = layout[i].value ? c.*(layout[i].value) : 0;
    return e;
}

// Here c is a private copy of the starting values. It is filled element by element and handed out
// only after the last one has passed, so a refusal never exposes a half-loaded configuration.
ConfigurationRead read_elements(std::span<const qint32> elements, int present,
                                std::span<const Element> layout, C c) {
    ConfigurationRead r;
    const qsizetype count = static_cast<qsizetype>(layout.size());
    // The span's length alone does not tell how many parameters the file held, so both counts must
    // reach the layout's size. Surplus elements are ignored: with the 15-element layout, 20
    // present are accepted and the last five are not read.
    if (present < count || static_cast<qsizetype>(elements.size()) < count) {
        r.error = {"Die Datei enthält keine vollständigen Konfigurationsdaten. Es wurde nichts "
                   "übertragen.",
                   "The file holds no complete configuration data. Nothing was transferred."};
        return r;
    }
    for (qsizetype i = 0; i < count; ++i) {
        const Element& b = layout[i];
        const qint64 v = elements[i];
        // The first value out of range ends the loading, and the message names only that one. A
        // filter of 65 is refused with the 6281 layout, 64 is taken.
        if (v < b.low || v > b.high) {
            r.error = {QStringLiteral("Der Konfigurationswert '%1' der Datei (%2) liegt ausserhalb "
                                      "von %3 bis %4. Es wurde nichts übertragen.")
                           .arg(QString::fromUtf8(b.nameDe))
                           .arg(v)
                           .arg(b.low)
                           .arg(b.high),
                       QStringLiteral("The configuration value '%1' of the file (%2) lies outside "
                                      "%3 to %4. Nothing was transferred.")
                           .arg(QString::fromUtf8(b.nameEn))
                           .arg(v)
                           .arg(b.low)
                           .arg(b.high)};
            return r;
        }
        // An element without a field leaves the starting value in c as it was.
        if (b.value)
            c.*(b.value) = elements[i];
    }
    r.configuration = c;
    return r;
}

} // namespace

std::array<qint32, kConfigurationElements> configuration_elements(const DisplayConfiguration& c) {
    // This layout also serves instruments with 16-bit limits: kLayout5281 has the same fields in
    // the same order and differs only in ranges, which saving does not use.
    return elements_of(c, kLayout6281);
}

ConfigurationRead configuration_from_elements(std::span<const qint32> elements, int present,
                                              bool wide) {
    // The choice affects only the ranges for limits and hystereses. A limit of 40000 passes when
    // wide and is refused otherwise, instead of being cut to 16 bits.
    if (wide)
        return read_elements(elements, present, kLayout6281, {});
    return read_elements(elements, present, kLayout5281, {});
}

std::array<qint32, kConfiguration5173Elements>
configuration_5173_elements(const DisplayConfiguration& c) {
    return elements_of(c, kLayout5173);
}

ConfigurationRead configuration_5173_from_elements(std::span<const qint32> elements, int present,
                                                   const DisplayConfiguration& base) {
    // Starting from base keeps the fields this layout lacks, such as the output's minimum and
    // maximum.
    ConfigurationRead r = read_elements(elements, present, kLayout5173, base);
    // The layout let any number through for these four values, so they are bounded here, after the
    // other elements have been accepted.
    if (r.configuration) {
        C& c = *r.configuration;
        // The bar shows the filter as a power of two, and the word follows it.
        c.filter = filter_5173(c.filter);
        c.responseTime = bounded_power_value(c.responseTime, 8);
        // An address out of range becomes 1, not the nearest bound: 200 gives 1, not 127.
        if (c.busAddress < 1 || c.busAddress > 127)
            c.busAddress = 1;
        if (c.frequencyFullScale < 0 || c.frequencyFullScale > 1000)
            c.frequencyFullScale = 1000;
    }
    return r;
}

std::optional<TextPair> narrow_table_refusal(std::span<const qint32> in,
                                             std::span<const qint32> out) {
    // Builds both languages from the same numbers. The point is the array index, so the first
    // point is reported as 0.
    const auto refuse = [](const char* de, const char* en, size_t point, qint32 value) {
        return TextPair{QStringLiteral("Der %1 %2 der Datei (%3) liegt ausserhalb von %4 bis %5. "
                                       "Es wurde nichts übertragen.")
                            .arg(QString::fromUtf8(de))
                            .arg(point)
                            .arg(value)
                            .arg(kS16Low)
                            .arg(kS16High),
                        QStringLiteral("The %1 %2 of the file (%3) lies outside %4 to %5. "
                                       "Nothing was transferred.")
                            .arg(QString::fromUtf8(en))
                            .arg(point)
                            .arg(value)
                            .arg(kS16Low)
                            .arg(kS16High)};
    };
    // Input points are checked before display points: a bad display point is reported only when
    // all the input points fit.
    for (size_t i = 0; i < in.size(); ++i)
        if (in[i] < kS16Low || in[i] > kS16High)
            return refuse("Eingangspunkt", "input point", i, in[i]);
    for (size_t i = 0; i < out.size(); ++i)
        if (out[i] < kS16Low || out[i] > kS16High)
            return refuse("Anzeigepunkt", "display point", i, out[i]);
    return std::nullopt;
}

ConfigurationRead configuration_from_table(const TableState& table, int present, bool wide) {
    // The parameter block is judged first, so its error takes precedence over one in the points.
    ConfigurationRead r = configuration_from_elements(table.g_table_params, present, wide);
    // With 32-bit limits the points are not checked here at all.
    if (!r.configuration || wide)
        return r;
    if (const std::optional<TextPair> refusal =
            narrow_table_refusal(table.g_table_in, table.g_table_out)) {
        // The parameters were good, but the configuration is withdrawn so that a caller testing it
        // cannot load it alongside points that do not fit.
        r.configuration.reset();
        r.error = *refusal;
    }
    return r;
}

QList<ConfigurationWrite> configuration_writes(const DisplayConfiguration& c, int firmware,
                                               bool wide) {
    // On this firmware the response time goes into both word 28 and word 29, and the bus address
    // is not written at all. With response time 4 and address 17, both words get 4; on other
    // firmware word 28 gets 17.
    const bool responseInBusWord = firmware == dw::kFirmwareResponseInBusWord;
    // The list order is the write order and differs from the element order: the filter comes after
    // the hystereses in both, but the full scale precedes the output ends only by its place here,
    // so keep new entries in sequence.
    return {
        {dw::kFlags, c.flags, false},
        {dw::kZero, c.zero, false},
        {dw::kGain, c.gain, false},
        {dw::kOutputDisplayStart, c.outputDisplayStart, false},
        {dw::kOutputDisplayEnd, c.outputDisplayEnd, false},
        {dw::kLimit1, c.limit1, wide},
        {dw::kLimit2, c.limit2, wide},
        {dw::kHysteresis1, c.hysteresis1, wide},
        {dw::kHysteresis2, c.hysteresis2, wide},
        {dw::kFilter, c.filter, false},
        {dw::kBusAddress, responseInBusWord ? c.responseTime : c.busAddress, false},
        {dw::kResponseTime, c.responseTime, false},
        {dw::kFrequencyFullScale, c.frequencyFullScale, false},
        {dw::kOutputMin, c.outputMin100, false},
        {dw::kOutputMax, c.outputMax100, false},
    };
}

QList<ConfigurationWrite> configuration_5173_writes(const DisplayConfiguration& c) {
    namespace w = display_words_5173;
    // All the words are 16-bit, so no entry is marked wide. The flags are left out although the
    // configuration carries them, so the caller has to write them separately.
    return {
        {w::kFilter, c.filter, false},
        {w::kResponseTime, c.responseTime, false},
        {w::kBusAddress, c.busAddress, false},
        {w::kFrequencyFullScale, c.frequencyFullScale, false},
        {w::kLimit1, c.limit1, false},
        {w::kLimit2, c.limit2, false},
        {w::kHysteresis1, c.hysteresis1, false},
        {w::kHysteresis2, c.hysteresis2, false},
        {w::kZero, c.zero, false},
        {w::kGain, c.gain, false},
    };
}
