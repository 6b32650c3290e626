#include "instruments/display/configuration_record.h"

#include "instruments/display/display_words.h"

#include <limits>

namespace dw = display_words;

namespace {

struct ElementBounds {
    const char* nameDe;
    const char* nameEn;
    qint64 low;
    qint64 high;
};

constexpr qint64 kS16Low = -32768;
constexpr qint64 kS16High = 32767;
constexpr qint64 kS32Low = std::numeric_limits<qint32>::min();
constexpr qint64 kS32High = std::numeric_limits<qint32>::max();

// In element order. The flags word is a bit pattern: either reading of its 16
// bits is accepted.
const ElementBounds kBounds[kConfigurationElements] = {
    {"Konfigurationswort", "flags word", kS16Low, 65535},
    {"Nullpunkt", "zero offset", kS16Low, kS16High},
    {"Verstärkung", "gain", kS16Low, kS16High},
    {"Anzeigewert Ausgang Minimum", "display value at output start", kS16Low, kS16High},
    {"Anzeigewert Ausgang Maximum", "display value at output end", kS16Low, kS16High},
    {"Grenzwert 1", "limit contact 1", kS32Low, kS32High},
    {"Grenzwert 2", "limit contact 2", kS32Low, kS32High},
    {"Hysterese 1", "hysteresis 1", kS32Low, kS32High},
    {"Hysterese 2", "hysteresis 2", kS32Low, kS32High},
    {"Reaktionszeit Anzeige", "response time display", 1, 64},
    {"Busadresse", "bus address", 1, 127},
    {"Reaktionszeit der Kontakte", "response time contacts", 1, 64},
    {"Frequenz Endwert", "frequency full scale", kS16Low, kS16High},
    {"Signalausgang Minimum", "output minimum", kS16Low, kS16High},
    {"Signalausgang Maximum", "output maximum", kS16Low, kS16High},
};

} // namespace

std::array<qint32, kConfigurationElements> configuration_elements(const DisplayConfiguration& c) {
    return {c.flags,
            c.zero,
            c.gain,
            c.outputDisplayStart,
            c.outputDisplayEnd,
            c.limit1,
            c.limit2,
            c.hysteresis1,
            c.hysteresis2,
            c.filter,
            c.busAddress,
            c.responseTime,
            c.frequencyFullScale,
            c.outputMin100,
            c.outputMax100};
}

ConfigurationRead configuration_from_elements(std::span<const qint32> elements, int present) {
    ConfigurationRead r;
    if (present < kConfigurationElements ||
        elements.size() < static_cast<size_t>(kConfigurationElements)) {
        r.error = {"Die Datei enthält keine vollständigen Konfigurationsdaten. Es wurde nichts "
                   "übertragen.",
                   "The file holds no complete configuration data. Nothing was transferred."};
        return r;
    }
    for (int i = 0; i < kConfigurationElements; ++i) {
        const ElementBounds& b = kBounds[i];
        const qint64 v = elements[i];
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
    }
    DisplayConfiguration c;
    c.flags = elements[0];
    c.zero = elements[1];
    c.gain = elements[2];
    c.outputDisplayStart = elements[3];
    c.outputDisplayEnd = elements[4];
    c.limit1 = elements[5];
    c.limit2 = elements[6];
    c.hysteresis1 = elements[7];
    c.hysteresis2 = elements[8];
    c.filter = elements[9];
    c.busAddress = elements[10];
    c.responseTime = elements[11];
    c.frequencyFullScale = elements[12];
    c.outputMin100 = elements[13];
    c.outputMax100 = elements[14];
    r.configuration = c;
    return r;
}

QList<ConfigurationWrite> configuration_writes(const DisplayConfiguration& c, int firmware) {
    const bool responseInBusWord = firmware == dw::kFirmwareResponseInBusWord;
    return {
        {dw::kFlags, c.flags, false},
        {dw::kZero, c.zero, false},
        {dw::kGain, c.gain, false},
        {dw::kOutputDisplayStart, c.outputDisplayStart, false},
        {dw::kOutputDisplayEnd, c.outputDisplayEnd, false},
        {dw::kLimit1, c.limit1, true},
        {dw::kLimit2, c.limit2, true},
        {dw::kHysteresis1, c.hysteresis1, true},
        {dw::kHysteresis2, c.hysteresis2, true},
        {dw::kFilter, c.filter, false},
        {dw::kBusAddress, responseInBusWord ? c.responseTime : c.busAddress, false},
        {dw::kResponseTime, c.responseTime, false},
        {dw::kFrequencyFullScale, c.frequencyFullScale, false},
        {dw::kOutputMin, c.outputMin100, false},
        {dw::kOutputMax, c.outputMax100, false},
    };
}
