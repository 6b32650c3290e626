#pragma once

#include "common/config.h"

#include <QString>

// "A4 665D": a 16-bit frame as SimInstrument::commands() lists it.
inline QString logged(const char* command, qint32 value) {
    return QStringLiteral("%1 %2")
        .arg(QString::fromLatin1(command))
        .arg(static_cast<quint32>(value) & 0xFFFF, 4, 16, QLatin1Char('0'))
        .toUpper();
}

// "T8" with the write-unlock word, as the instrument logs it.
inline QString logged_unlock() {
    return logged("T8", Config::write_unlock_word());
}

// "T7 0000": the write lock, as the instrument logs it.
inline const QString kLock = QStringLiteral("T7 0000");
