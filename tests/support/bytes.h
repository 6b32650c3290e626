#pragma once

#include <QByteArray>
#include <QtEndian>
#include <bit>
#include <string>

// Bytes as the tests write and compare them.

// "05 01 00 06" (spaces and other non-hex characters are skipped) as bytes.
inline QByteArray hex(const char* text) {
    return QByteArray::fromHex(text);
}

// Bytes as "05 01 00 06", so that a failed comparison shows where they differ.
inline std::string spaced(const QByteArray& bytes) {
    return bytes.toHex(' ').toStdString();
}

// Big-endian words and IEEE singles, as the bus carries them.
inline QByteArray be16(quint16 value) {
    QByteArray bytes(2, '\0');
    qToBigEndian(value, bytes.data());
    return bytes;
}

inline QByteArray be32(quint32 value) {
    QByteArray bytes(4, '\0');
    qToBigEndian(value, bytes.data());
    return bytes;
}

inline QByteArray single(float value) {
    return be32(std::bit_cast<quint32>(value));
}
