#pragma once

#include <QByteArrayView>
#include <QtGlobal>
#include <array>

// The bus CRC-16. The table is the one of polynomial 0x1021, most significant
// bit first, but each byte is combined after the table step rather than before
// it, so results differ from the published CRC-16/CCITT: this step is the one the
// modules use on the line, and no library variant computes it.

using HalvikCrcTable = std::array<quint16, 256>;

constexpr HalvikCrcTable make_halvik_crc_table() {
    HalvikCrcTable table{};
    for (unsigned i = 0; i < 256; ++i) {
        unsigned reg = i << 8;
        for (int bit = 0; bit < 8; ++bit)
            reg = (reg & 0x8000u) ? (reg << 1) ^ 0x1021u : reg << 1;
        table[i] = static_cast<quint16>(reg & 0xFFFFu);
    }
    return table;
}

inline constexpr HalvikCrcTable g_halvik_crc_table = make_halvik_crc_table();
inline constexpr quint16 kHalvikCrcStart = 0xFFFF;

// value << n kept to bits 15..0; a count outside 0 to 31 gives 0.
constexpr quint32 shift_left_16(quint32 value, int n) {
    if (n < 0 || n > 31)
        return 0;
    return (static_cast<quint64>(value) << n) & 0xFFFFu;
}

// One step: T[crc >> 8] XOR ((crc << 8) AND 0xFFFF) XOR b.
constexpr quint16 update_crc16(quint16 crc, quint8 b) {
    return static_cast<quint16>(g_halvik_crc_table[crc >> 8] ^ shift_left_16(crc, 8) ^ b);
}

// The register after every byte of `bytes`, starting from `crc`.
quint16 halvik_crc(QByteArrayView bytes, quint16 crc = kHalvikCrcStart);
