#include "common/firmware_version.h"

QString firmware_version_text(qint32 firmware) {
    const qint32 v = firmware & 0xFFFF;
    return QStringLiteral("%1.%2%3").arg(v / 256).arg(v % 256 / 16).arg(v % 16);
}
