#pragma once

#include <QtGlobal>

// Single bits of an instrument word, by bit number (0 = least significant).
// Every other bit of the word stays as it was read: the instruments keep
// settings of their own in the bits a window does not show.

constexpr bool has_bit(qint32 word, int bit) {
    return (word >> bit) & 1;
}

constexpr qint32 with_bit(qint32 word, int bit, bool on) {
    return on ? word | (qint32{1} << bit) : word & ~(qint32{1} << bit);
}
