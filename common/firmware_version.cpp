/*
 * Formats firmware words as version text for window labels.
 */
#include "common/firmware_version.h"

#include "common/link_mode.h"

QString firmware_version_text(qint32 firmware) {
    // Dropping the upper bits also keeps v non-negative, so the divisions and remainders below
    // yield plain digits.
    const qint32 v = firmware & 0xFFFF;
    return QStringLiteral("%1.%2%3").arg(v / 256).arg(v % 256 / 16).arg(v % 16);
}

QString firmware_label_text(const QString& words, qint32 firmware) {
    if (link_offline())
        return words + read_back_text({});
    return words + QLatin1Char('V') + firmware_version_text(firmware);
}
