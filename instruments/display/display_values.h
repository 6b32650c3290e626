#pragma once

#include <QString>
#include <QtGlobal>

// Conversions between the display instruments' words and what the windows show.

// The 32-bit measured value from the high and low halves ("TC", "TB"); the low
// reply is signed, so a negative one stands for 32768 .. 65535.
qint64 measured_value(qint32 high, qint32 low);

// The measured value with the decimals the instrument reports ("TA"): 0 to 3
// place the point, anything else shows nothing. Without a leading zero a
// value below one shows as ".5" (the V5173's display).
QString measured_text(qint64 value, qint32 decimals, bool leadingZero = true);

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
