/*
 * Holds the tables and conversions behind an initialisation window; nothing here talks to the
 * module. The tables tie buttons and boxes to memory words, and each is built on its first call
 * and returned by reference. An entry may first be adjusted by adjust_entry, then parameter_value
 * turns it into the word to send, and readback_text turns the word read back into box text.
 * Captured words, the read-out and the initialisation check have their own small functions.
 */
#include "instruments/custom/v6459_model.h"

#include "common/entry_checks.h"
#include "common/entry_rules.h"
#include "common/numbers.h"
#include "instruments/calibration/module_entry.h"
#include "instruments/custom/output_tolerance.h"

#include <cmath>
#include <limits>

namespace v6459 {

const QList<ParameterStep>& parameter_steps() {
    // After the box come word, scale, low, below and divisor. Words 23 and 24 have two buttons
    // each on the same box: an entry of 100 is sent as 1000 by the "<3.20" button and as 100 by
    // the other, so scale and divisor of a row must be changed together.
    static const QList<ParameterStep> steps{
        {"But_hwType", "HW Typ", "Txt_hwtype", words::kHardware, 1, 0, -1, 1},
        {"But_Filter", "Anz. Filter", "Txt_Filter", words::kFilter, 1, 0, -1, 1},
        {"But_outtyp", "Sonde Typ", "Txt_outtype", words::kProbe, 1, 0, -1, 1},
        {"But_NTC_Beta", "Beta von NTC", "Txt_NTC_Beta", words::kNtcBeta, 1, 0, -1, 1},
        {"But_SollZero", "Sollwert Zero", "Txt_SollZero", 20, 100, 0, -1, 100},
        {"But_SollGain_1", "Sollwert Gain1", "Txt_SollGain_1", 21, 100, 0, -1, 100},
        {"But_SollGain_2", "Sollwert Gain2", "Txt_SollGain_2", 22, 100, 0, -1, 100},
        {"But_mvMin", "mV Min <3.20", "Txt_mvMin", 23, 10, -16384, -16384, 10},
        {"But_mvMax", "mV Max <3.20", "Txt_mvMax", 24, 10, -16384, -16384, 10},
        {"but_mVMinneu", "mV Min", "Txt_mvMin", 23, 1, -16384, -16384, 1},
        {"but_mvMaxneu", "mV Max", "Txt_mvMax", 24, 1, -16384, -16384, 1},
    };
    return steps;
}

const QList<RangeStep>& range_steps() {
    static const QList<RangeStep> steps{
        {"But_pHMin", "pH Min", "Txt_pHMin", "T3", words::kPhMin},
        {"But_pHMax", "pH Max", "Txt_pHMax", "T4", words::kPhMax},
    };
    return steps;
}

std::optional<qint32> parameter_value(const QString& entry, int scale) {
    const std::optional<double> n = parse_number(entry);
    if (!n)
        return std::nullopt;
    const double scaled = *n * scale;
    // Stops infinite and huge numbers before the conversion to an integer; the exact 16-bit limits
    // are tested further down.
    if (!std::isfinite(scaled) || std::fabs(scaled) > 1e9)
        return std::nullopt;
    // The entry as written, so that 2.675 x 100 is 267.5 (to even: 268).
    const qint64 value = scale_to_int(*n, static_cast<int>(std::lround(std::log10(scale))));
    // With a scale of 100 the entry 327.67 just fits as 32767, while 327.68 is refused.
    if (value < std::numeric_limits<qint16>::min() || value > std::numeric_limits<qint16>::max())
        return std::nullopt;
    return static_cast<qint32>(value);
}

QString parameter_refusal(int scale) {
    // The limits are divided back into the unit of the entry: a scale of 100 names -327.68 and
    // 327.67.
    return only_values_text(format_plain(-32768.0 / scale), format_plain(32767.0 / scale)) +
           QStringLiteral(" Es wurde nichts gesendet.");
}

QString readback_text(qint32 value, double low, double below, int divisor) {
    EntryValue v = static_cast<double>(value);
    // Limiting comes before the division, so `low` and `below` are in units of the word: -5 with
    // low 0, below -1 and divisor 100 is shown as -0.01.
    const qint16 shown = clamp_value(v, low, 16384, below, 16384);
    return format_plain(static_cast<double>(shown) / divisor);
}

namespace {

const QString kTooLarge = QStringLiteral("Der Wert ist zu gross, er wird angepasst");
const QString kTooHigh = QStringLiteral("Der Wert ist zu hoch, er wird angepasst");
const QString kTooSmall = QStringLiteral("Der Wert ist zu klein, er wird angepasst");

EntryAdjustment set_point(double value, const QString& message) {
    return {format_pattern(value, QStringLiteral("0.#0")), message};
}

} // namespace

std::optional<EntryAdjustment> adjust_entry(EntryCheck check, const QString& text) {
    const std::optional<double> n = parse_number(text);
    if (!n)
        return std::nullopt;
    // The limits themselves stand as typed: 5.0 passes for SetGain1, 9.0 for SetGain2, and both
    // 6.5 and 7.5 for SetZero.
    switch (check) {
    case EntryCheck::SetGain1:
        if (*n > 5.0)
            return set_point(5.0, kTooLarge);
        break;
    case EntryCheck::SetGain2:
        if (*n < 9.0)
            return set_point(9.0, kTooSmall);
        break;
    case EntryCheck::SetZero:
        if (*n < 6.5)
            return set_point(6.5, kTooSmall);
        if (*n > 7.5)
            return set_point(7.5, kTooLarge);
        break;
    case EntryCheck::Filter: {
        // As the word will hold it: a whole number.
        const double whole = std::fabs(*n) > 1e9 ? *n : static_cast<double>(round_half_even(*n));
        if (whole > 100)
            return EntryAdjustment{QStringLiteral("100"), kTooHigh};
        if (whole < 0)
            return EntryAdjustment{QStringLiteral("0"), kTooSmall};
        break;
    }
    case EntryCheck::NtcBeta:
        // Only these two exact values pass; another number, even one close to 4143, becomes 3480.
        if (*n != 3480 && *n != 4143)
            return EntryAdjustment{QStringLiteral("3480"),
                                   QStringLiteral("Der Wert darf nur 3480 oder 4143 sein, er wird "
                                                  "angepasst")};
        break;
    }
    return std::nullopt;
}

OutputStore output_store(double reading4, double reading20) {
    // With StoreOnly a missing reading still lets the store command go out, without new codes.
    return output_tolerance::current_codes(kNominal, reading4, reading20,
                                           output_tolerance::MissingReading::StoreOnly);
}

const QList<CaptureStep>& capture_steps() {
    // `next` names the button of the following row, so a row moved or added here needs the chain
    // mended too. "AA" has a pause of 2000 ms, the other steps 1000 ms.
    static const QList<CaptureStep> steps{
        {"But_Emin", "-1000 mV", "Txt_Emin", "A0", "Sende A0", 1000, 5, "But_Emitte"},
        {"But_Emitte", "0 mV", "Txt_Emitte", "A6", "Sende A6", 1000, 6, "But_Emax"},
        {"But_Emax", "+1000 mV", "Txt_Emax", "A1", "Sende A1", 1000, 7, "But_PT100min"},
        {"But_PT100min", "PT100 0°C", "Txt_PT100min", "AA", "Sende AA", 2000, 10, "But_PT100max"},
        {"But_PT100max", "PT100 100°C", "Txt_PT100max", "AB", "Sende AB", 1000, 11,
         "But_PT1000min"},
        {"But_PT1000min", "PT1000 0°C", "Txt_PT1000min", "AC", "Sende AC", 1000, 12,
         "But_PT1000max"},
        {"But_PT1000max", "PT1000 100°C", "Txt_PT1000max", "AD", "Sende AD", 1000, 13, nullptr},
    };
    return steps;
}

QString captured_text(qint32 value) {
    // A word of -300 is shown as -1 and one of 20000 as 16384, so these two texts can stand for a
    // value outside the range.
    EntryValue v = static_cast<double>(value);
    return QString::number(clamp_value(v, 0, 16384, -1, 16384));
}

const QList<Measurement>& measurements() {
    static const QList<Measurement> list{
        {"But_GetMesssignal1", "Get ADC pH", 1, "Txt_Messsignal1"},
        {"But_GetMesssignal2", "Get ADC Temp", 2, "Txt_Messsignal2"},
        {"But_Temp", "Get Temp", 3, "Txt_PT100"},
    };
    return list;
}

const QList<int>& check_words() {
    static const QList<int> list{words::kFilter, words::kProbe, words::kCheck};
    return list;
}

// One failed or negative read decides against the whole set; a word holding 0 counts as
// initialised.
bool initialised(const QList<std::optional<qint32>>& reads) {
    for (const std::optional<qint32>& r : reads) {
        // A word holding 0xFFFF reads as -1: never written.
        if (!r || *r < 0)
            return false;
    }
    // An empty list passes the loop untested, so it is turned down here.
    return !reads.isEmpty();
}

const QList<ReadoutRow>& readout_rows() {
    // Only the two pH words are marked as hundredths. Words 23 and 24 appear as the raw whole
    // number, so an entry of 100 sent by a "<3.20" button reads 1000 here.
    static const QList<ReadoutRow> rows{
        {0, false, "idone"},
        {1, false, "HW Type"},
        {2, false, "Ausgang Minimum"},
        {3, false, "Ausgang Mitte"},
        {4, false, "Ausgang Maximum"},
        {5, false, "Eingang Minimum"},
        {6, false, "Eingang Mitte"},
        {7, false, "Eingang Maximum"},
        {10, false, "PT100 min"},
        {11, false, "PT100 max"},
        {12, false, "PT1000 min"},
        {13, false, "PT1000 max"},
        {words::kPhMin, true, "Bereich pH Min"},
        {words::kPhMax, true, "Bereich pH Max"},
        {23, false, "Bereich mV Min"},
        {24, false, "Bereich mV Max"},
        {words::kFilter, false, "Anz. Filter"},
        {words::kProbe, false, "Sonde Typ"},
    };
    return rows;
}

QString readout_text(const ReadoutRow& row, qint32 value) {
    // Dividing by 100.0 keeps the decimals: 705 becomes 7.05, where a whole-number division would
    // give 7.
    return row.hundredths ? format_plain(value / 100.0) : QString::number(value);
}

} // namespace v6459
