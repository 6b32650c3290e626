/*
 * Words the refusal of a reading outside its band; for the 20 mA band the text ends in "(18.0mA
 * bis 21.5mA)".
 */
#include "instruments/calibration/reading_tolerance.h"

QString ReadingTolerance::refusal_text() const {
    return QStringLiteral("Das Feld %1 ist ausserhalb der Toleranz. Bitte korrigieren (%2mA bis "
                          "%3mA)")
        .arg(QLatin1String(point))
        .arg(low, 0, 'f', 1)
        .arg(high, 0, 'f', 1);
}

QString ReadingTolerance::refusal_title() const {
    return QStringLiteral("Fehler Wert %1").arg(QLatin1String(point));
}
