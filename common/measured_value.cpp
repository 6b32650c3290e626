/*
 * Joins two 16-bit halves into a signed value and formats it for display.
 */
#include "common/measured_value.h"

#include "common/numbers.h"

qint64 measured_value(qint32 high, qint32 low) {
    // High 1 and low -1 give 65536 + 65535 = 131071.
    const qint64 l = low < 0 ? low + 65536 : low;
    return static_cast<qint64>(high) * 65536 + l;
}

QString measured_text(qint64 value, qint32 decimals, bool leadingZero) {
    if (decimals < 0 || decimals > 3)
        return {};
    QString text = format_parts(value, decimals);
    if (!leadingZero && decimals > 0) {
        // Skips the minus sign, so "-0.5" becomes "-.5".
        const qsizetype zero = text.startsWith(QLatin1Char('-')) ? 1 : 0;
        if (text.mid(zero, 2) == QStringLiteral("0."))
            text.remove(zero, 1);
    }
    return text;
}
