/*
 * Turns a comma-separated settings text into line parameters and works out from them how long one
 * character occupies the line. Parsing is strict: a space, a lower-case parity letter or a missing
 * field gives nullopt, not a default.
 */
#include "link/line_settings.h"

#include <QStringList>
#include <algorithm>

std::optional<LineSettings> parse_line_settings(const QString& text) {
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != 4)
        return std::nullopt;

    LineSettings s;
    const QString& baud = parts[0];
    // Nine digits, at most 999999999, fit an int, so toInt below cannot overflow.
    if (baud.isEmpty() || baud.size() > 9)
        return std::nullopt;
    for (QChar c : baud) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    }
    s.baud = baud.toInt();
    if (s.baud <= 0)
        return std::nullopt;

    // The letters must keep the order of the Parity enumerators, since the index is cast to one:
    // "O" at 2 becomes Odd.
    static const QString letters = QStringLiteral("NEOMS");
    const qsizetype parity = parts[1].size() == 1 ? letters.indexOf(parts[1][0]) : -1;
    if (parity < 0)
        return std::nullopt;
    s.parity = static_cast<LineSettings::Parity>(parity);

    if (parts[2].size() != 1 || parts[2][0] < QLatin1Char('5') || parts[2][0] > QLatin1Char('8'))
        return std::nullopt;
    s.dataBits = parts[2][0].unicode() - '0';

    if (parts[3] == QLatin1String("1"))
        s.stopBits = LineSettings::StopBits::One;
    else if (parts[3] == QLatin1String("1.5"))
        s.stopBits = LineSettings::StopBits::OneAndHalf;
    else if (parts[3] == QLatin1String("2"))
        s.stopBits = LineSettings::StopBits::Two;
    else
        return std::nullopt;
    return s;
}

qint64 character_ns(const LineSettings& line) {
    // Half bits count double so that 1.5 stop bits stay exact.
    int halfBits = 2 * (1 + line.dataBits);
    if (line.parity != LineSettings::Parity::None)
        halfBits += 2;
    switch (line.stopBits) {
    case LineSettings::StopBits::One:
        halfBits += 2;
        break;
    case LineSettings::StopBits::OneAndHalf:
        halfBits += 3;
        break;
    case LineSettings::StopBits::Two:
        halfBits += 4;
        break;
    }
    // For 9600,N,8,1 that is 20 half bits, giving 1041666 ns, rounded down. The product exceeds 32
    // bits, hence the LL constant.
    return halfBits * 500'000'000LL / std::max(1, line.baud);
}
