#include "link/halvik_frame.h"

#include "common/numbers.h"
#include "link/halvik_crc.h"

quint16 HalvikFrame::crc() const {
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

int halvik_transmit_ms(int bytes, int baud) {
    const double ms = 1000.0 * 10.0 * bytes / baud;
    return static_cast<int>(round_half_even(ms + 0.5));
}
