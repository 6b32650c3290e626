/*
 * Chains update_crc16 over the bytes; an empty view returns `crc` unchanged.
 */
#include "link/halvik_crc.h"

static_assert(g_halvik_crc_table[1] == 0x1021);

quint16 halvik_crc(QByteArrayView bytes, quint16 crc) {
    for (char c : bytes)
        crc = update_crc16(crc, static_cast<quint8>(c));
    return crc;
}
