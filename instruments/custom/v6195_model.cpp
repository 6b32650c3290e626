/*
 * Holds the fixed data and the pure conversions of a conductivity calibration: tables of reference
 * solutions and steps, entry rules, register encodings, and the wording of log and failure texts.
 * Nothing here talks to the module or keeps state between calls. A step's row names its reference,
 * whose value is scaled to a whole number that fits a signed 16-bit register. Conversions that can
 * fail return an empty optional instead of a wrapped or truncated number.
 */
#include "instruments/custom/v6195_model.h"

#include "common/entry_rules.h"
#include "common/numbers.h"
#include "link/modbus_master.h"

#include <QtEndian>
#include <bit>
#include <cmath>
#include <cstring>
#include <iterator>

namespace v6195 {

namespace {

using R = Reference;

// reference_field uses the enum value as the index, so the rows must stand in the order of
// Reference.
const ReferenceField kReferences[kReferenceCount] = {
    {R::Ist20uS, "Txt_Ist20uS", "Reference Solution 20uS", 15, 25, 20, "#0.#0"},
    {R::Ist200uS, "Txt_Ist200uS", "Reference Solution 200uS", 150, 250, 200, "##0.0"},
    {R::Ist2mS, "Txt_Ist2mS", "Reference Solution 2mS", 1.5, 2.5, 2, "0.##0"},
    {R::Ist20mS, "Txt_Ist20mS", "Reference Solution 20mS", 15, 25, 20, "#0.#0"},
    {R::Ist200mS, "Txt_Ist200mS", "Reference Solution 200mS", 150, 250, 200, "##0.0"},
};

// The Max steps use the reference of their own range, the 10P steps the one a tenth as large:
// But_10P2mS takes Ist200uS. The nominal reference times the number beside it gives 20000 in each
// Max row (2 x 10000 for 2 mS) and 2000 in each 10P row (200 x 10), well inside a signed 16-bit
// word.
const CalibrationStep kSteps[kStepCount] = {
    {"But_TempNull", "A0", 104, "Txt_TempNull", {}, 0, false, 0, {}, 0, 0, 0},
    {"But_TempMax", "A1", 105, "Txt_TempMax", {}, 0, false, 0, {}, 0, 0, 0},
    {"But_Min200uS", "A2", 106, "Txt_Min200uS", {}, 0, false, 0, {}, 0, 0, 0},
    {"But_Min2mS", "A3", 107, "Txt_Min2mS", {}, 0, false, 0, {}, 0, 0, 0},
    {"But_Min20mS", "A4", 108, "Txt_Min20mS", {}, 0, false, 0, {}, 0, 0, 0},
    {"But_Min200mS", "A5", 109, "Txt_Min200mS", {}, 0, false, 0, {}, 0, 0, 0},
    {"But_Max200uS", "A6", 110, "Txt_Max200uS", R::Ist200uS, 100, false, 1, R::Ist200uS, 1, 2, 16},
    {"But_Max2mS", "A7", 111, "Txt_Max2mS", R::Ist2mS, 10000, false, 2, R::Ist2mS, 1000, 20, 18},
    {"But_Max20mS", "A8", 112, "Txt_Max20mS", R::Ist20mS, 1000, false, 3, R::Ist20mS, 1000, 200,
     20},
    {"But_Max200mS", "A9", 113, "Txt_Max200mS", R::Ist200mS, 100, false, 4, R::Ist200mS, 1000, 2000,
     22},
    {"But_10P200uS", "AB", 116, "Txt_10P200uS", R::Ist20uS, 100, true, 1, R::Ist20uS, 1, 2, 15},
    {"But_10P2mS", "AC", 117, "Txt_10P2mS", R::Ist200uS, 10, false, 2, R::Ist200uS, 1, 20, 17},
    {"But_10P20mS", "AD", 118, "Txt_10P20mS", R::Ist2mS, 1000, false, 3, R::Ist2mS, 1000, 200, 19},
    {"But_10P200mS", "AE", 119, "Txt_10P200mS", R::Ist20mS, 100, false, 4, R::Ist20mS, 1000, 2000,
     21},
};

// The boxes of the window's number fields, as the other calibration windows
// word them.
NumberRule bounded_rule(double low, double high) {
    NumberRule rule;
    rule.low = low;
    rule.high = high;
    rule.fallback = low;
    rule.invalidText = QStringLiteral("Es sind nur Werte zwischen %1 und %2 möglich!")
                           .arg(format_plain(low), format_plain(high));
    rule.invalidTitle = QStringLiteral("Falscheingabe");
    rule.invalidIcon = PromptIcon::Critical;
    rule.aboveText = QStringLiteral("Der Wert ist zu hoch, er wird angepasst");
    rule.belowText = QStringLiteral("Der Wert ist zu klein, er wird angepasst");
    rule.adjustTitle = QStringLiteral("Wertanpassen");
    rule.adjustIcon = PromptIcon::Information;
    return rule;
}

} // namespace

NumberRule reference_rule(Reference which) {
    const ReferenceField& ref = reference_field(which);
    return bounded_rule(ref.low, ref.high);
}

// The upper limit is the largest signed 16-bit value, and no decimals are kept.
NumberRule manual_20ms_rule() {
    NumberRule rule = bounded_rule(0, 32767);
    rule.decimals = 0;
    rule.halfEven = true;
    return rule;
}

// Packs the first character into the high byte: "A6" gives 0x4136. The command must have two
// characters, as both are read without a check.
quint16 command_word(const char* command) {
    return quint16((quint8(command[0]) << 8) | quint8(command[1]));
}

// The upper word is widened before the shift so that its top bit, the float's sign, is not shifted
// into a signed int. For example, 0x41A0 and 0x0000 give 20.0.
float register_float(quint16 upper, quint16 lower) {
    return std::bit_cast<float>((quint32(upper) << 16) | lower);
}

// Takes signed and unsigned notation for the same register: "-1" and "65535" both give 65535.
// "1.5" and "65536" give nothing. The range is checked before the cast, which would be undefined
// for a number too large for qint32.
std::optional<quint16> register_entry(const QString& text) {
    const std::optional<double> n = parse_number(text.trimmed());
    if (!n || *n != std::floor(*n) || *n < -32768 || *n > 65535)
        return std::nullopt;
    return static_cast<quint16>(static_cast<qint32>(*n) & 0xFFFF);
}

QString with_error_line(const QString& log, const QString& text) {
    const QString out = log + QStringLiteral("\r\nError: ") + text;
    // Cuts from the front, so the newest text stays and the oldest line may lose its beginning.
    return out.size() > kLogLimit ? out.right(kLogLimit) : out;
}

QString with_protocol_line(const QString& log, const QString& line) {
    return log + QStringLiteral("\r\n") + line;
}

// Only the two repeating tasks are named by number; a one-shot request appears as "Unknown task".
QString failure_text(int task, int code) {
    const QString subject = task == kTaskGroup || task == kTaskMeasured
                                ? QStringLiteral("Task %1").arg(task)
                                : QStringLiteral("Unknown task");
    switch (code) {
    case ModbusMaster::kTimeout:
        return subject + QStringLiteral(" has timed out.");
    case ModbusMaster::kReadError:
        return subject + QStringLiteral(" read error.");
    default:
        return subject + QStringLiteral(" unknown error.");
    }
}

QString request_text(const Request& r) {
    if (!r.write)
        return QStringLiteral("Register %1 lesen").arg(r.reg);
    const QString head = QStringLiteral("Register %1 schreiben").arg(r.reg);
    switch (r.reg) {
    case kRegUnlock:
        return head + QStringLiteral(" (Freigabe)");
    // Undoes command_word: 0x4136 is shown as "A6".
    case kRegCommand:
        return head + QStringLiteral(" (Befehl \"%1%2\")")
                          .arg(QChar(char(r.value >> 8)))
                          .arg(QChar(char(r.value & 0xFF)));
    default:
        return head + QStringLiteral(" (Wert %1)").arg(r.value);
    }
}

QString failure_reason(const ModbusMaster::Failure& f, int timeoutMs, const QString& detail) {
    using Why = ModbusMaster::Why;
    switch (f.why) {
    case Why::NoAnswer:
        return QStringLiteral("keine Antwort innerhalb von %1 ms").arg(timeoutMs);
    case Why::BadCrc:
        return QStringLiteral("Antwort mit falscher Prüfsumme (CRC)");
    case Why::Mismatch:
        return QStringLiteral("Antwort von einer anderen Slave-Adresse oder auf eine andere "
                              "Anfrage");
    case Why::Exception: {
        // The index is the exception code, so the null at 0 is only a filler that the check below
        // never reaches. A code past the end, such as 8, is shown as its number alone.
        static const char* const kNames[] = {
            nullptr,
            "unzulässige Funktion",
            "unzulässige Registeradresse",
            "unzulässiger Wert",
            "Fehler im Modul",
            "Auftrag angenommen, noch in Arbeit",
            "Modul beschäftigt",
        };
        const QString head = QStringLiteral("Ausnahme %1").arg(f.exception);
        if (f.exception > 0 && f.exception < int(std::size(kNames)))
            return head + QStringLiteral(" (%1)").arg(QString::fromUtf8(kNames[f.exception]));
        return head;
    }
    case Why::BadAnswer:
        return QStringLiteral("Antwort passt nicht zur Anfrage");
    case Why::Lost:
        return QStringLiteral("die Schnittstelle ist nicht mehr verfügbar, die Verbindung ist "
                              "getrennt");
    case Why::Line:
        // Leaves the switch for the shared ending, the one place where detail is used.
        break;
    }
    const QString head = QStringLiteral("Anfrage nicht gesendet");
    return detail.isEmpty() ? head : head + QStringLiteral(" (%1)").arg(detail);
}

const ReferenceField& reference_field(Reference which) {
    return kReferences[static_cast<int>(which)];
}

// The correction k vanishes at 200 and is largest at 100, where it is 10. For 20, k is 40 x 0.1 x
// 0.9 = 3.6 and the result 400 / 23.6, about 16.95. An input of 0 divides 0 by 0, and
// reference_count returns nothing for the NaN.
double corrected_10_percent(double a) {
    const double k = 40 * (a / 200) * (1 - a / 200);
    return a * a / (a + k);
}

std::optional<qint16> reference_count(double value, double factor) {
    const double count = value * factor;
    // NaN needs its own test, since it would pass the comparison; the size limit keeps the
    // rounding within qint64.
    if (!std::isfinite(count) || std::abs(count) > 1e9)
        return std::nullopt;
    const qint64 rounded = round_half_even(count);
    // Checked after rounding: 2 x 10000 passes as 20000, while 3.3 x 10000 gives nothing instead
    // of a wrapped negative count.
    if (rounded < -32768 || rounded > 32767)
        return std::nullopt;
    return static_cast<qint16>(rounded);
}

bool within_tolerance(double expected, double measured, double tolerance) {
    // Both limits count as within. A measured NaN fails the comparison and so is outside.
    return expected - tolerance <= measured && measured <= expected + tolerance;
}

const CalibrationStep* steps() {
    return kSteps;
}

const CalibrationStep& step_by_command(const char* command) {
    for (const CalibrationStep& s : kSteps)
        if (std::strcmp(s.command, command) == 0)
            return s;
    // An unknown command gets the first row, But_TempNull, so the caller cannot tell it from a
    // match for "A0".
    return kSteps[0];
}

} // namespace v6195
