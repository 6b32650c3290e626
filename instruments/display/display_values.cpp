/*
 * Turns the unit text, the filter value and the bus address into the form the instrument's words
 * take, and back again. Unit text passes through Windows-1252 bytes, one byte to a character,
 * before it is packed into words. Numbers out of range are clamped or replaced, not reported.
 */
#include "instruments/display/display_values.h"

#include "common/numbers.h"
#include "common/text_file.h"

#include <QByteArray>
#include <algorithm>
#include <cmath>

namespace {

constexpr int kUnitLength = 8;

QByteArray unit_bytes(const QString& text) {
    QByteArray bytes = encode_cp1252(text.left(kUnitLength));
    for (char& c : bytes)
        if (static_cast<unsigned char>(c) < 32)
            c = ' ';
    return bytes.leftJustified(kUnitLength, ' ');
}

// "V" and three blanks give 0x56202020. The cast to unsigned char keeps a byte above 127 from
// being sign-extended over the bytes already shifted in.
qint32 pack(const QByteArray& four) {
    quint32 v = 0;
    for (int i = 0; i < 4; ++i)
        v = (v << 8) | static_cast<unsigned char>(four.at(i));
    return static_cast<qint32>(v);
}

} // namespace

UnitWords unit_words(const QString& text) {
    const QByteArray b = unit_bytes(text);
    return {pack(b.left(4)), pack(b.mid(4, 4))};
}

QString unit_field_text(const QString& text) {
    if (text.size() <= kUnitLength)
        return text;
    return text.left(kUnitLength) + QString(text.size() - kUnitLength, QLatin1Char(' '));
}

QString unit_text(const UnitWords& words) {
    QByteArray bytes;
    for (const qint32 w : {words.first, words.second})
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes.append(static_cast<char>((static_cast<quint32>(w) >> shift) & 0xFF));
    const qsizetype nul = bytes.indexOf('\0');
    if (nul >= 0)
        bytes.truncate(nul);
    for (char& c : bytes)
        if (static_cast<unsigned char>(c) < 32)
            c = ' ';
    return decode_cp1252(bytes);
}

qint32 bounded_power_value(qint32 value, qint32 fallback) {
    return value < 1 || value > 64 ? fallback : value;
}

// Rounds to the nearest step: 8 gives position 3, and 12 gives 3.58 and so position 4. A value
// outside 1 to 64 counts as 4, which is position 2.
int filter_position(qint32 filter) {
    const qint32 f = bounded_power_value(filter);
    return static_cast<int>(std::clamp<qint64>(round_half_even(std::log2(f)), 0, 6));
}

qint32 filter_of_position(int position) {
    return 1 << std::clamp(position, 0, 6);
}

qint32 bounded_bus_address(qint32 value) {
    return std::clamp(value, 1, 127);
}
