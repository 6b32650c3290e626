#pragma once

#include "instruments/calibration/refusal.h"

#include <QString>

// The band within which a current-output calibration takes the meter reading
// at one of its two points, and the box that refuses a reading outside it.
struct ReadingTolerance {
    const char* point; // the field as the box names it: "4mA"
    double low;
    double high;

    bool accepts(double reading) const { return reading >= low && reading <= high; }
    // "Das Feld 4mA ist ausserhalb der Toleranz. Bitte korrigieren (3.5mA bis 5.5mA)"
    QString refusal_text() const;
    // "Fehler Wert 4mA"
    QString refusal_title() const;
    Refusal refusal() const { return {refusal_text(), refusal_title()}; }
};

inline constexpr ReadingTolerance kReading4mATolerance{"4mA", 3.5, 5.5};
inline constexpr ReadingTolerance kReading20mATolerance{"20mA", 18.0, 21.5};
