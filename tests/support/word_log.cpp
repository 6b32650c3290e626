/*
 * Folds a frame log into word operations: a T0 frame gives no entry but sets the address used
 * after it, so T0 5 then T1 255 gives "w5=255".
 */
#include "support/word_log.h"

QStringList word_log(const QList<SimFrame>& frames, bool t4WritesFlags) {
    QStringList out;
    // Word 0 until the first T0; an address then holds for several operations.
    int address = 0;
    for (const SimFrame& f : frames) {
        const QString a = QString::number(address);
        if (f.command == QLatin1String("T0"))
            address = f.value;
        else if (f.command == QLatin1String("T1"))
            out << QStringLiteral("w") + a + QLatin1Char('=') + QString::number(f.value);
        else if (f.command == QLatin1String("T2"))
            out << QStringLiteral("r") + a;
        else if (f.command == QLatin1String("T3"))
            out << QStringLiteral("W") + a + QLatin1Char('=') + QString::number(f.value);
        else if (f.command == QLatin1String("T4") && !t4WritesFlags)
            out << QStringLiteral("R") + a;
        else
            out << f.command + QLatin1Char(' ') + QString::number(f.value);
    }
    return out;
}
