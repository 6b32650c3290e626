/*
 * Turns floating-point values into scaled whole numbers and display text. Both scale functions
 * round through round_decimal, which works on the value's decimal digits instead of its binary
 * form. format_fixed builds on that count and on format_parts, and format_pattern then trims or
 * pads the text format_fixed gives; format_plain stands apart and uses Qt's own formatting. A
 * count at either qint64 limit marks a value that did not fit.
 */
#include "common/numbers.h"

#include <QLatin1Char>
#include <QRegularExpression>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace {

enum class Tie { Even, Away };

// Rounds |value| x 10^shift on its decimal form with 15 significant digits (as
// a number is printed), so binary noise such as 937.49999999999994 counts as
// 937.5; the sign is applied after.
qint64 round_decimal(double value, int shift, Tie tie) {
    // NaN and infinity become 0 here, so format_pattern tests for them before it formats.
    if (!std::isfinite(value) || value == 0.0)
        return 0;
    char buf[64];
    const auto res =
        std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, 14);
    const std::string text(buf, res.ptr); // d.dddddddddddddde+XX
    const auto e = text.find('e');
    std::string digits = text.substr(0, 1) + text.substr(2, e - 2);
    const int exp10 = std::stoi(text.substr(e + 1));
    // The digits as one whole number times 10^k are the scaled value. 12.345 with shift 2 has
    // exp10 1, so k is 1 - 15 + 1 + 2 = -11 and split is 4: intPart "1234" and frac "50000000000",
    // giving 1234 with Tie::Even and 1235 with Tie::Away.
    const int k = exp10 - static_cast<int>(digits.size()) + 1 + shift;
    std::string intPart;
    std::string frac;
    if (k >= 0) {
        intPart = digits + std::string(static_cast<size_t>(std::min(k, 30)), '0');
    } else {
        const int split = static_cast<int>(digits.size()) + k;
        if (split > 0) {
            intPart = digits.substr(0, split);
            frac = digits.substr(split);
        } else {
            // The zeros keep the first digit in its place: 0.0006 with shift 2 gives split -1 and
            // frac "06...", which rounds to 0; without them the 6 would round up.
            frac = std::string(static_cast<size_t>(-split), '0') + digits;
        }
    }
    // Any 18 digits fit a qint64, so neither the loop nor the increment below can overflow; longer
    // numbers saturate.
    if (intPart.size() > 18)
        return value < 0 ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max();
    qint64 whole = 0;
    for (char c : intPart)
        whole = whole * 10 + (c - '0');
    bool up = false;
    if (!frac.empty()) {
        const char first = frac[0];
        const bool restNonZero = frac.find_first_not_of('0', 1) != std::string::npos;
        if (first > '5' || (first == '5' && restNonZero))
            up = true;
        else if (first == '5')
            up = tie == Tie::Away || (whole % 2 != 0);
    }
    if (up)
        ++whole;
    return value < 0 ? -whole : whole;
}

} // namespace

qint64 scale_to_int(double value, int decimals) {
    return round_decimal(value, decimals, Tie::Even);
}

qint64 scale_to_int_away(double value, int decimals) {
    return round_decimal(value, decimals, Tie::Away);
}

QString format_parts(qint64 parts, int decimals) {
    const bool negative = parts < 0;
    // Unsigned, as the most negative count has no positive counterpart.
    const quint64 magnitude =
        negative ? 0 - static_cast<quint64>(parts) : static_cast<quint64>(parts);
    QString digits = QString::number(magnitude);
    if (decimals > 0) {
        // Leaves at least one digit before the point: 5 parts with 2 decimals become "005", then
        // "0.05".
        if (digits.size() <= decimals)
            digits = QString(decimals + 1 - digits.size(), QLatin1Char('0')) + digits;
        digits.insert(digits.size() - decimals, QLatin1Char('.'));
    }
    return negative ? QLatin1Char('-') + digits : digits;
}

QString format_fixed(double value, int decimals) {
    const qint64 parts = scale_to_int_away(value, decimals);
    // A value whose decimals no 64-bit count holds (a float read from a module
    // can be 1e38) is shown with the digits of its own value, not as the
    // largest count.
    if (parts == std::numeric_limits<qint64>::max() || parts == std::numeric_limits<qint64>::min())
        return QString::number(value, 'f', decimals);
    return format_parts(parts, decimals);
}

QString format_pattern(double value, const QString& pattern) {
    const qsizetype point = pattern.indexOf(QLatin1Char('.'));
    const QString integral = point < 0 ? pattern : pattern.left(point);
    const QString fraction = point < 0 ? QString() : pattern.mid(point + 1);
    int maxDecimals = 0;
    int minDecimals = 0;
    for (const QChar c : fraction) {
        if (c == QLatin1Char('#') || c == QLatin1Char('0'))
            ++maxDecimals;
        // The last "0" decides: "#0#" gives maxDecimals 3 and minDecimals 2.
        if (c == QLatin1Char('0'))
            minDecimals = maxDecimals;
    }
    const int minDigits = static_cast<int>(integral.count(QLatin1Char('0')));

    if (!std::isfinite(value))
        return QString::number(value);
    QString text = format_fixed(value, maxDecimals);
    const bool negative = text.startsWith(QLatin1Char('-'));
    if (negative)
        text.remove(0, 1);
    QString whole = text;
    QString decimals;
    if (const qsizetype at = text.indexOf(QLatin1Char('.')); at >= 0) {
        whole = text.left(at);
        decimals = text.mid(at + 1);
    }
    while (decimals.size() > minDecimals && decimals.endsWith(QLatin1Char('0')))
        decimals.chop(1);
    // Strips even a lone "0", so that minDigits alone decides on leading zeros: "000" shows 7 as
    // "007".
    whole.remove(QRegularExpression(QStringLiteral("^0+")));
    if (whole.size() < minDigits)
        whole = QString(minDigits - whole.size(), QLatin1Char('0')) + whole;
    QString out = decimals.isEmpty() ? whole : whole + QLatin1Char('.') + decimals;
    if (out.isEmpty())
        out = QStringLiteral("0"); // nothing significant at all still shows one digit
    const bool zero = !out.contains(QRegularExpression(QStringLiteral("[1-9]")));
    return negative && !zero ? QLatin1Char('-') + out : out;
}

QString format_plain(double value) {
    if (!std::isfinite(value))
        return QString::number(value);
    // Zero is set apart because its logarithm is minus infinity. -19.99 has magnitude 1, hence 13
    // decimals and 15 significant digits in all.
    const int magnitude =
        value == 0.0 ? 0 : static_cast<int>(std::floor(std::log10(std::fabs(value))));
    QString text = QString::number(value, 'f', std::clamp(14 - magnitude, 0, 30));
    // Only zeros after a point may go: 1e15 is printed without one and would otherwise shrink to
    // "1".
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    return text == QStringLiteral("-0") ? QStringLiteral("0") : text;
}
