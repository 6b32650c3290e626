#pragma once

#include "common/measured_value.h"

#include <QString>
#include <QtGlobal>

// Conversions between the display instruments' words and what the windows show.

// The eight characters of the unit text in two 32-bit words, the first
// character of each four in the most significant byte (single-byte code page).
struct UnitWords {
    qint32 first = 0;  // characters 1 to 4
    qint32 second = 0; // characters 5 to 8
};
// A shorter text is padded with blanks; characters after the eighth and
// control characters count as blanks.
UnitWords unit_words(const QString& text);
// What the unit field shows after the user left it: a longer text keeps its
// length, every character after the eighth replaced by a blank.
QString unit_field_text(const QString& text);
// The unit text the two words hold; a NUL ends it.
QString unit_text(const UnitWords& words);

// A value that the instrument keeps as a power of two from 1 to 64 (display
// filter, contact response time); anything outside becomes `fallback`.
qint32 bounded_power_value(qint32 value, qint32 fallback = 4);
// The bar position (0 to 6) of a filter value: log2, halves to even.
int filter_position(qint32 filter);
qint32 filter_of_position(int position);

// Bus address 1 to 127.
qint32 bounded_bus_address(qint32 value);
