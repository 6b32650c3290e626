/*
 * Encodes frames for sending, checks received bytes against the same layout, and works out how
 * long a frame occupies the line.
 */
#include "link/halvik_frame.h"

#include "common/numbers.h"
#include "link/halvik_crc.h"

quint16 HalvikFrame::crc() const {
    // The command's CRC seeds the one over the data, giving the same sum as one pass over both.
    return halvik_crc(data, halvik_crc(command));
}

QByteArray HalvikFrame::encode() const {
    const int length = lengthField();
    const quint16 sum = crc();
    QByteArray out;
    out.reserve(length + 4);
    out.append(static_cast<char>(destination));
    out.append(static_cast<char>(source));
    out.append(static_cast<char>((length >> 8) & 0xFF));
    out.append(static_cast<char>(length & 0xFF));
    out.append(command);
    out.append(data);
    out.append(static_cast<char>(sum >> 8));
    out.append(static_cast<char>(sum & 0xFF));
    return out;
}

bool is_whole_halvik_frame(QByteArrayView bytes) {
    // Checked first, so the length and CRC bytes read below exist.
    if (bytes.size() < 4 + kHalvikMinLength)
        return false;
    const auto at = [&](qsizetype i) { return static_cast<quint8>(bytes[i]); };
    const int length = at(2) * 256 + at(3);
    if (length < kHalvikMinLength || length > kHalvikMaxLength || bytes.size() != 4 + length)
        return false;
    const quint16 sent = static_cast<quint16>(at(bytes.size() - 2) * 256 + at(bytes.size() - 1));
    return halvik_crc(bytes.sliced(4, length - 2)) == sent;
}

int halvik_transmit_ms(int bytes, int baud) {
    const double ms = 1000.0 * 10.0 * bytes / baud;
    // Adding 0.5 before rounding keeps the result from falling below the transmission time: 2.604
    // ms becomes 3.104, then 3.
    return static_cast<int>(round_half_even(ms + 0.5));
}
