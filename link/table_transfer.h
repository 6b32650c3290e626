#pragma once

#include <QString>
#include <QtGlobal>
#include <functional>

// Writes the shared 33-point curve into the instrument where it keeps it
// (common/curve_table_words.h): for each point i the input point into word
// 62 + i and the output point into word 95 + i, each read back before the
// next write (compared while the link works online: read_back_is). A
// read-back starts from -2001, a value no point has, so a read that leaves
// the reply alone cannot pass for the point. The transfer stops at the first
// failed write or differing read-back; the points before it stay written.
// Demo mode chosen in the link's failure box during the transfer fails it at
// that point: the later points would not reach the instrument. A table of
// 16-bit words with a point outside -32768 to 32767 (as a file can hold) fails
// at its first such point before anything is sent (while the link works
// online): the word would carry only the point's low 16 bits, another point.
struct CurveTransfer {
    bool wide = false;                       // 32-bit words ("T3"/"T4")
    qint32 demoIn = 0;                       // demo value of the input read-backs
    qint32 demoOut = 0;                      // demo value of the output read-backs
    std::function<void(int point)> progress; // after each point that went through
};

// How a transfer ended: the first point that failed, -1 when all 33 point
// pairs were written and read back equal.
struct CurveTransferResult {
    int failedPoint = -1;
    bool ok() const { return failedPoint < 0; }
};

CurveTransferResult write_curve_table(const CurveTransfer& how);

// A number as the list print shows it: a blank before a number that is not
// negative, a minus sign otherwise (" 330", "-391").
QString list_print(qint64 value);
