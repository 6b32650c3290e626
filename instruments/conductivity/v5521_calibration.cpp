/*
 * Turns the V5521 window's texts and readings into instrument words and judges its water
 * calibration. plan_store() checks both output readings first, then sends each text through
 * word_value(), and computes the two output codes only when nothing was refused; the first refusal
 * ends it. check_reference() compares a reference with the maximum, and corrected_raw_maximum()
 * rescales the raw maximum by the same two numbers. The functions keep no state between calls and
 * send nothing themselves.
 */
#include "instruments/conductivity/v5521_calibration.h"

#include "common/entry_rules.h"
#include "common/numbers.h"
#include "common/two_point.h"
#include "instruments/calibration/reading_tolerance.h"

namespace v5521 {

namespace {

// A 16-bit word holds a signed or an unsigned value.
constexpr qint64 kWordLow = -32768;
// The limits span both ways of reading a word, so 40000 passes as unsigned and -5 as signed, while
// 65536 is refused.
constexpr qint64 kWordHigh = 65535;

bool fits_word(qint64 value) {
    return value >= kWordLow && value <= kWordHigh;
}

bool within(const std::optional<double>& reading, const ReadingTolerance& tolerance) {
    // A reading never entered counts as 0, which no tolerance accepts.
    return tolerance.accepts(reading.value_or(0.0));
}

} // namespace

namespace config {

qint32 with_bit(qint32 byte, qint32 bit, bool on) {
    return on ? (byte | bit) : (byte & ~bit);
}

qint32 with_frequency(qint32 byte, int code) {
    // The mask after the shift keeps a code above 3 out of the neighbouring bits: code 5 becomes
    // 0x14, then 0x04, which reads back as code 1.
    return (byte & ~kFrequencyMask) | ((code << kFrequencyShift) & kFrequencyMask);
}

int frequency(qint32 byte) {
    return (byte & kFrequencyMask) >> kFrequencyShift;
}

qint32 with_limit_bit(qint32 byte, qint32 bit, bool on) {
    // 0x131 with bit 0x10 cleared is first cut to 0x31 and then gives 0x21.
    return with_bit(byte & 0xFF, bit, on);
}

} // namespace config

QString FirmwareVersion::text() const {
    return QStringLiteral("%1.%2%3").arg(major).arg(minor).arg(patch);
}

std::optional<FirmwareVersion> firmware_version(qint32 word) {
    if (word < kFirstVersionShown)
        return std::nullopt;
    // For 0x231, which is 561, the parts are 561 / 256 = 2, 49 / 16 = 3 and 49 % 16 = 1.
    return FirmwareVersion{word / 256, (word % 256) / 16, word % 16};
}

QString firmware_label(qint32 word) {
    if (const std::optional<FirmwareVersion> v = firmware_version(word))
        return QStringLiteral("Firmware: V") + v->text();
    return QStringLiteral("Firmware: Erst ab V2.20 verfügbar!");
}

bool frequency_automatic(qint32 word) {
    return word >= kFirstAutomatic && word <= kLastAutomatic;
}

std::variant<qint32, Refusal> word_value(const QString& text, int decimals, const QString& field) {
    const std::optional<double> number = parse_number(text);
    if (!number)
        return Refusal{
            QStringLiteral("Das Feld %1 enthält keine Zahl. Bitte korrigieren.").arg(field),
            QStringLiteral("Fehler Wert %1").arg(field)};
    return word_value(*number, decimals, field);
}

std::variant<qint32, Refusal> word_value(double number, int decimals, const QString& field) {
    const qint64 scaled = scale_to_int(number, decimals);
    // With one decimal, 6553.5 scales to 65535 and still fits; 6553.6 is refused.
    if (!fits_word(scaled))
        return Refusal{
            QStringLiteral("Das Feld %1 liegt ausserhalb des Wertebereichs des Geräts. "
                           "Bitte korrigieren (%2 bis %3).")
                .arg(field, format_parts(kWordLow, decimals), format_parts(kWordHigh, decimals)),
            QStringLiteral("Fehler Wert %1").arg(field)};
    return static_cast<qint32>(scaled);
}

std::variant<StoreValues, Refusal> plan_store(const StoreInput& in) {
    if (!within(in.reading4, kReading4mATolerance))
        return kReading4mATolerance.refusal();
    if (!within(in.reading20, kReading20mATolerance))
        return kReading20mATolerance.refusal();

    StoreValues out;
    // text refers into the caller's input and target points into out, so the table must not
    // outlive this call.
    const struct {
        const QString& text;
        int decimals;
        const char* field;
        qint32* target;
    } words[] = {
        {in.slope, 2, "Steilheit", &out.slope},
        {in.maxConductivity, 0, "Max. Leitwert", &out.maxConductivity},
        {in.alarmDelay, 0, "Alarmverzögerung", &out.alarmDelay},
        {in.limit, 1, "Grenzwert", &out.limit},
        {in.hysteresis, 1, "Hysterese", &out.hysteresis},
    };
    for (const auto& w : words) {
        const auto value = word_value(w.text, w.decimals, QString::fromUtf8(w.field));
        if (const auto* refused = std::get_if<Refusal>(&value))
            return *refused;
        *w.target = std::get<qint32>(value);
    }

    // The two points were driven with the nominal codes; the readings within
    // their tolerances always give codes the output can take.
    const double r4 = *in.reading4;
    // Both optionals hold a value here, because a missing reading has already ended the plan at
    // the tolerance checks.
    const double r20 = *in.reading20;
    const std::optional<qint32> code4 =
        dac_code(two_point_code(kCode4mA, kCode20mA, r4, r20, 4.0).value_or(-1.0));
    const std::optional<qint32> code20 =
        dac_code(two_point_code(kCode4mA, kCode20mA, r4, r20, 20.0).value_or(-1.0));
    if (!code4 || !code20)
        return kReading20mATolerance.refusal();
    out.code4 = *code4;
    out.code20 = *code20;
    return out;
}

ReferenceCheck check_reference(const QString& referenceText, qint64 maximum) {
    ReferenceCheck out;
    const std::optional<double> reference = parse_number(referenceText);
    if (!reference)
        return out;
    out.reference = round_half_even(*reference);
    if (maximum == 0) {
        out.state = ReferenceCheck::State::NoMaximum;
        return out;
    }
    // The unrounded reference goes into the ratio: 1820 against a maximum of 1800 gives 1011.1,
    // rounded to 1011, and a deviation of 1.1.
    out.perMille = round_half_even(*reference * 1000.0 / static_cast<double>(maximum));
    out.deviation = plain(static_cast<double>(out.perMille - 1000) / 10.0);
    // The test runs on the rounded per mille, so 975 and 1025 are the outermost values that pass.
    out.state = out.perMille > 974 && out.perMille < 1026 ? ReferenceCheck::State::InTolerance
                                                          : ReferenceCheck::State::OutOfTolerance;
    return out;
}

std::optional<qint64> corrected_raw_maximum(qint32 rawMaximum, qint64 maximum, qint64 reference) {
    if (reference == 0)
        return std::nullopt;
    // A reference above the maximum lowers the raw value: 2000 x 1800 / 1820 gives 1978. The
    // product is formed in double, so large factors cannot overflow an integer.
    const qint64 corrected =
        round_half_even(static_cast<double>(rawMaximum) * static_cast<double>(maximum) /
                        static_cast<double>(reference));
    if (!fits_word(corrected))
        return std::nullopt;
    return corrected;
}

QString plain(double value) {
    return QString::number(value, 'g', 15);
}

} // namespace v5521
