/*
 * Converts between the texts of the calibration window and the bytes of the board, and computes
 * corrected calibration codes. Typed texts are parsed, checked and turned into big-endian bytes;
 * reply data goes the other way, its size checked before a value is read. calibrate_board parses
 * its twelve fields, sends the two nA pairs through pair_codes, then corrects the NTC points, and
 * stops at the first refusal. A code must have passed its range check before it reaches
 * board_code_bytes, which does not repeat it.
 */
#include "instruments/modules/application_board.h"

#include "common/numbers.h"
#include "common/texts.h"

#include <QtEndian>
#include <bit>
#include <cmath>
#include <limits>

namespace {

qint64 lowest(CodeWidth width) {
    return width == CodeWidth::Bits16 ? std::numeric_limits<qint16>::min()
                                      : std::numeric_limits<qint32>::min();
}

qint64 highest(CodeWidth width) {
    return width == CodeWidth::Bits16 ? std::numeric_limits<qint16>::max()
                                      : std::numeric_limits<qint32>::max();
}

// Tested before a double is cast to an integer, since a cast out of range is undefined. Both
// limits are exact in a double, so 2147483647 passes for 32 bits and 2147483648 does not.
bool fits(double value, CodeWidth width) {
    return std::isfinite(value) && value >= static_cast<double>(lowest(width)) &&
           value <= static_cast<double>(highest(width));
}

// Does not check the size: the caller must make sure that two bytes are there from `at`, and four
// for u32 and single_at.
quint16 u16(QByteArrayView data, int at) {
    return qFromBigEndian<quint16>(data.data() + at);
}

quint32 u32(QByteArrayView data, int at) {
    return qFromBigEndian<quint32>(data.data() + at);
}

float single_at(QByteArrayView data, int at) {
    return std::bit_cast<float>(u32(data, at));
}

float single(double value) {
    return static_cast<float>(value);
}

// The whole number not above the value taken to single precision.
double floor_single(double value) {
    // Narrowing comes before the floor and can change the result: 2.99999999 becomes 3.0 in single
    // precision and gives 3, while its plain floor is 2. Negative values go down, so -2.5 gives
    // -3.
    return std::floor(static_cast<double>(single(value)));
}

QString no_number(const QString& what) {
    return lang(QStringLiteral("%1 ist keine Zahl. Es wird nichts gesendet.").arg(what),
                QStringLiteral("%1 is not a number. Nothing is sent.").arg(what));
}

QString no_slope(const char* low, const char* high) {
    return lang(QStringLiteral("Die Punkte %1 und %2 ergeben keine Steigung (gleiche Eichwerte "
                               "oder gleiche Messwerte). Es wird nichts gesendet.")
                    .arg(QString::fromUtf8(low), QString::fromUtf8(high)),
                QStringLiteral("The points %1 and %2 give no slope (equal calibration values "
                               "or equal readings). Nothing is sent.")
                    .arg(QString::fromUtf8(low), QString::fromUtf8(high)));
}

QString beyond_width(const char* point, double code, CodeWidth width) {
    const QString value = format_plain(code);
    const QString low = QString::number(lowest(width));
    const QString high = QString::number(highest(width));
    return lang(QStringLiteral("Der neue Eichwert %1 für %2 liegt außerhalb von %3 bis %4. Es "
                               "wird nichts gesendet.")
                    .arg(value, QString::fromUtf8(point), low, high),
                QStringLiteral("The new calibration value %1 for %2 is outside %3 to %4. Nothing "
                               "is sent.")
                    .arg(value, QString::fromUtf8(point), low, high));
}

// The names of two calibration points for the messages, and the nA values their readings should
// have.
struct Pair {
    const char* lowName;
    const char* highName;
    double lowTarget;
    double highTarget;
};

// One nA pair: the slope from the old codes and the readings, then each new
// code from its own point.
std::variant<std::pair<qint64, qint64>, BoardRefusal>
pair_codes(const Pair& p, double cLow, double cHigh, double rLow, double rHigh) {
    // Example with targets 0 and 250: codes 1000 and 26000 with readings 0.5 and 250.5 give a span
    // of 25000 and a slope of 0.01 nA per count. The new codes are 1000 - 50 = 950 and 26000 - 50
    // = 25950.
    const double span = cHigh - cLow;
    if (!fits(span, CodeWidth::Bits32))
        return BoardRefusal{beyond_width(p.highName, span, CodeWidth::Bits32)};
    const double counts = static_cast<double>(round_half_even(span));
    // Equal codes make this a division by zero, whose result is infinite or not a number; the test
    // below refuses it before the slope is used.
    const double slope = single(static_cast<double>(single(rHigh - rLow)) / counts);
    if (counts == 0 || slope == 0 || !std::isfinite(slope))
        return BoardRefusal{no_slope(p.lowName, p.highName)};
    // The slope 0.01 is slightly low in single precision, so the example reaches about 949.999999
    // here; narrowing makes that 950 before the floor.
    const double low = floor_single(cLow + (p.lowTarget - rLow) / slope);
    const double high = floor_single(cHigh + (p.highTarget - rHigh) / slope);
    if (!fits(low, CodeWidth::Bits32))
        return BoardRefusal{beyond_width(p.lowName, low, CodeWidth::Bits32)};
    if (!fits(high, CodeWidth::Bits32))
        return BoardRefusal{beyond_width(p.highName, high, CodeWidth::Bits32)};
    return std::pair{static_cast<qint64>(low), static_cast<qint64>(high)};
}

} // namespace

std::optional<qint64> board_code(const QString& text, CodeWidth width) {
    const std::optional<double> n = parse_number(text);
    // The limit of 1e15 keeps the rounding to an integer well inside 64 bits; the real bounds are
    // tested on the rounded code.
    if (!n || !std::isfinite(*n) || std::abs(*n) > 1e15)
        return std::nullopt;
    const qint64 code = round_half_even(*n);
    // Rounding decides at the edges of 16 bits: 32767.5 goes to the even 32768 and is refused,
    // while -32768.5 goes to -32768 and is taken.
    if (code < lowest(width) || code > highest(width))
        return std::nullopt;
    return code;
}

// The casts would silently drop the upper bits of a code too large for its width. As examples, -2
// in 16 bits gives FF FE, and 37000 in 32 bits gives 00 00 90 88.
QByteArray board_code_bytes(qint64 code, CodeWidth width) {
    if (width == CodeWidth::Bits16) {
        QByteArray bytes(2, '\0');
        qToBigEndian(static_cast<qint16>(code), bytes.data());
        return bytes;
    }
    QByteArray bytes(4, '\0');
    qToBigEndian(static_cast<qint32>(code), bytes.data());
    return bytes;
}

std::optional<QByteArray> board_single_bytes(const QString& text) {
    const std::optional<double> n = parse_number(text);
    if (!n)
        return std::nullopt;
    const float value = single(*n);
    // Tested after narrowing, because a number such as 1e39 is finite as a double but beyond
    // single precision.
    if (!std::isfinite(value))
        return std::nullopt;
    QByteArray bytes(4, '\0');
    qToBigEndian(std::bit_cast<quint32>(value), bytes.data());
    return bytes;
}

QByteArray board_factory_reset_data() {
    // The length must agree with kFactoryReset: its frame length is 38, and the commands without
    // data have 6, which leaves 32 bytes.
    return QByteArray(32, ' ');
}

QString board_code_refusal(const QString& text, CodeWidth width) {
    const QString low = QString::number(lowest(width));
    const QString high = QString::number(highest(width));
    // The three values are filled in by one arg call, so a typed text that contains "%2" is shown
    // as it is and not replaced by a limit.
    return lang(QStringLiteral("Der Eichwert \"%1\" ist keine Zahl von %2 bis %3. Es wird nichts "
                               "gesendet.")
                    .arg(text, low, high),
                QStringLiteral("The calibration value \"%1\" is no number from %2 to %3. Nothing "
                               "is sent.")
                    .arg(text, low, high));
}

QString board_sample_rate_refusal(const QString& text) {
    return lang(
        QStringLiteral("Die Sample Rate \"%1\" ist keine Zahl. Es wird nichts gesendet.").arg(text),
        QStringLiteral("The sample rate \"%1\" is not a number. Nothing is sent.").arg(text));
}

QString board_refusal_title() {
    return lang(QStringLiteral("Eichwert"), QStringLiteral("Calibration value"));
}

Pt1000Readout pt1000_readout(QByteArrayView data) {
    Pt1000Readout r;
    // A reply that is too short leaves all the texts empty.
    if (data.size() < kPt1000DataBytes)
        return r;
    const quint16 zero = u16(data, 0);
    const quint16 hundred = u16(data, 2);
    r.zero = QString::number(zero);
    r.hundred = QString::number(hundred);
    r.adValue = QString::number(u16(data, 4));
    r.alpha = format_pattern(single_at(data, 6), QStringLiteral("#.00"));
    r.integration = QString::number(u16(data, 10));
    // Half way between both codes plus 20: 1000 and 3000 give 2020. The cast to double keeps the
    // half when the difference is odd.
    r.target50 = format_plain(zero + (static_cast<double>(hundred) - zero) / 2 + 20);
    return r;
}

// 2500000 is divided to 2.5 before formatting; the suffix stands for the million taken out.
QString magnitude_text(quint32 value) {
    return format_pattern(value / 1e6, QStringLiteral("0.000")) + QStringLiteral("E6");
}

std::optional<MagnitudeReadout> magnitude_readout(QByteArrayView data) {
    if (data.size() < kMagnitudeDataBytes)
        return std::nullopt;
    const quint32 r = u32(data, 0);
    const quint32 f = u32(data, 4);
    // One magnitude out of range discards both, so the caller gets a full pair or nothing.
    if (r >= 0x80000000u || f >= 0x80000000u)
        return std::nullopt;
    return MagnitudeReadout{magnitude_text(r), magnitude_text(f)};
}

O2Readout o2_readout(QByteArrayView data) {
    O2Readout r;
    // The last value starts at byte 52 and takes four, hence the minimum of 56. Shorter data
    // leaves the numbers at 0 and the texts empty.
    if (data.size() < kO2DataBytes)
        return r;
    r.phi = single_at(data, 36);
    r.tm = single_at(data, 48);
    r.tb = single_at(data, 52);
    const QString pattern = QStringLiteral("#.000");
    r.phiText = format_pattern(r.phi, pattern);
    r.tmText = format_pattern(r.tm, pattern);
    r.tbText = format_pattern(r.tb, pattern);
    return r;
}

std::variant<BoardCodes, BoardRefusal> calibrate_board(const BoardCalibrationInput& in) {
    struct Named {
        const QString& text;
        const char* name;
    };
    // The order is fixed: the values are unpacked from v by position below, so a field moved here
    // must move there too. When several fields are no numbers, the first in this order is named.
    const Named fields[] = {
        {in.c0, "Eichwert 0nA"},
        {in.c20, "Eichwert 20nA"},
        {in.c250, "Eichwert 250nA"},
        {in.c5000, "Eichwert 5000nA"},
        {in.c10, "Eichwert 10C"},
        {in.c100, "Eichwert 100C"},
        {in.r0, "0nA"},
        {in.r20, "20nA"},
        {in.r250, "250nA"},
        {in.r5000, "5000nA"},
        {in.r10, "10C"},
        {in.r100, "100C"},
    };
    double v[std::size(fields)];
    for (size_t i = 0; i < std::size(fields); ++i) {
        const std::optional<double> n = parse_number(fields[i].text);
        if (!n || !std::isfinite(*n))
            return BoardRefusal{no_number(QString::fromUtf8(fields[i].name))};
        v[i] = *n;
    }
    const double c0 = v[0], c20 = v[1], c250 = v[2], c5000 = v[3], c10 = v[4], c100 = v[5];
    const double r0 = v[6], r20 = v[7], r250 = v[8], r5000 = v[9], x = v[10], y = v[11];

    BoardCodes codes;
    // The points are paired crosswise, 0 with 250 and 20 with 5000, so a correction in one pair
    // does not touch the other.
    const auto low = pair_codes({"0nA", "250nA", 0, 250}, c0, c250, r0, r250);
    if (const auto* refusal = std::get_if<BoardRefusal>(&low))
        return *refusal;
    std::tie(codes.c0, codes.c250) = std::get<std::pair<qint64, qint64>>(low);
    const auto high = pair_codes({"20nA", "5000nA", 20, 5000}, c20, c5000, r20, r5000);
    if (const auto* refusal = std::get_if<BoardRefusal>(&high))
        return *refusal;
    std::tie(codes.c20, codes.c5000) = std::get<std::pair<qint64, qint64>>(high);

    // The NTC points have fixed slopes (kOhm per count); inside their band the
    // code stays.
    const double off10 = 42 - x;
    // A reading of 42.25 is still inside the band. At 45 the difference is -3, and an old code of
    // 500 becomes 500 + 10 + 1 = 511.
    if (off10 > 0.25 || off10 < -0.25) {
        const double code = floor_single(c10 - off10 / 0.3 + 1);
        if (!fits(code, CodeWidth::Bits16))
            return BoardRefusal{beyond_width("10C", code, CodeWidth::Bits16)};
        codes.c10 = static_cast<qint64>(code);
    }
    const double off100 = 1.74 - y;
    // A reading of 1.8 is off by -0.06, about 161.7 counts, so an old code of 1000 becomes 1161
    // after the floor.
    if (off100 > 0.014 || off100 < -0.014) {
        const double code = floor_single(c100 - off100 / 0.000371);
        if (!fits(code, CodeWidth::Bits16))
            return BoardRefusal{beyond_width("100C", code, CodeWidth::Bits16)};
        codes.c100 = static_cast<qint64>(code);
    }
    return codes;
}

NumberRule board_reading_rule(const BoardReading& reading) {
    NumberRule rule;
    rule.low = reading.low;
    rule.high = reading.high;
    rule.fallback = parse_number(QString::fromUtf8(reading.fallback)).value_or(0);
    // Both directions lead to the fallback and not to the nearer bound: 31 in the 20 nA field
    // becomes 20, not 30.
    rule.below = rule.fallback;
    rule.above = rule.fallback;
    const QString hint = reading.switchHint
                             ? QStringLiteral(" Schalterstellung auf nA Testbox überprüfen.")
                             : QString();
    rule.aboveText = QStringLiteral("Der Wert ist zu hoch, er wird angepasst.") + hint;
    rule.belowText = QStringLiteral("Der Wert ist zu tief, er wird angepasst.") + hint;
    rule.adjustTitle = QStringLiteral("Wertanpassen");
    rule.adjustIcon = PromptIcon::Information;
    return rule;
}

QString board_reading_text(const QString& typed, const BoardReading& reading,
                           NumberCheck* outcome) {
    const NumberCheck check = evaluate_number(typed, board_reading_rule(reading));
    if (outcome)
        *outcome = check;
    // The fallback is returned as the table's own text, which keeps its decimals, such as "20.00".
    return check.outcome == NumberCheck::Outcome::Accepted ? typed
                                                           : QString::fromUtf8(reading.fallback);
}
