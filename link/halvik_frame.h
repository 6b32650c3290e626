#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QtGlobal>

// Bus addresses.
inline constexpr quint8 kHalvikMaster = 1;        // the program as master
inline constexpr quint8 kHalvikModule = 3;        // a module, or the program simulating one
inline constexpr quint8 kHalvikChannelSwitch = 5; // the oxygen channel switch

// Length field limits: command and CRC alone make 6; the receive buffer holds
// the command, data and CRC of a frame of at most 1024.
inline constexpr int kHalvikMinLength = 6;
inline constexpr int kHalvikMaxLength = 1024;
// The shortest frame on the line: a request without data (addresses, length
// field and the length's six bytes).
inline constexpr int kHalvikShortestFrame = 4 + kHalvikMinLength;

// One frame on the line: destination, source, 16-bit length (high byte first)
// counting the four command bytes, the data and the two CRC bytes, the command,
// the data, and the CRC-16 over command and data (high byte first). An answer's
// trailing byte is simply the last data byte.
struct HalvikFrame {
    quint8 destination = 0;
    quint8 source = 0;
    QByteArray command; // four ASCII characters, e.g. "G100"
    QByteArray data;

    int lengthField() const { return 4 + static_cast<int>(data.size()) + 2; }
    quint16 crc() const; // over command and data
    QByteArray encode() const;
};

// Whether `bytes` are exactly one frame, complete by its length field and with
// a CRC that matches: such a frame cannot grow by another byte, whatever the
// line does next.
bool is_whole_halvik_frame(QByteArrayView bytes);

// Transmission wait of a frame of `bytes` bytes at `baud`, 10 bit times per
// byte: milliseconds + 0.5, rounded with halves to even (10 bytes at 38400 give
// 3, 107 bytes give 28). Callers add their margin.
int halvik_transmit_ms(int bytes, int baud);
