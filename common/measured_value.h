#pragma once

#include <QString>
#include <QtGlobal>

// The measured value that the instruments report in two halves and its
// decimals, as the range and settings windows of several families show it.

// The 32-bit measured value from the high and low halves ("TC", "TB"); the low
// reply is signed, so a negative one stands for 32768 .. 65535.
qint64 measured_value(qint32 high, qint32 low);

// The measured value with the decimals the instrument reports ("TA"): 0 to 3
// place the point, anything else shows nothing. Without a leading zero a
// value below one shows as ".5" (the V5173's display).
QString measured_text(qint64 value, qint32 decimals, bool leadingZero = true);
