#pragma once

#include "common/curve_table_words.h"

#include <QString>
#include <QtGlobal>

// The parameter words and commands of the V5173, the oldest display
// generation. Every word is 16 bits wide; display values (limits, hystereses,
// table points) are whole display parts and the flags word places the point.
namespace display_words_5173 {

constexpr int kSerial = 0;
constexpr int kFlags = 1;   // bit layout below
constexpr int kLimit1 = 10; // in five-digit mode the display offset 100 x k
constexpr int kLimit2 = 11;
constexpr int kHysteresis1 = 12;
constexpr int kHysteresis2 = 13;
constexpr int kGain = 16;               // 10000 = 100.00 %
constexpr int kZero = 17;               // zero offset in digits
constexpr int kIdentity = 19;           // kType5173 (some instruments: the decimal 5173)
constexpr int kFilter = 20;             // display filter, a power of two from 1 to 64
constexpr int kFirmware = 22;           // nibbles: 0x106 = V1.06
constexpr int kBusAddress = 23;         // 1 to 127
constexpr int kResponseTime = 24;       // limit contacts, 1 to 64
constexpr int kFrequencyFullScale = 25; // Hz, 1 to 1000
// The curve: input points in 62 .. 94, display points in 95 .. 127.
using curve_table_words::kPoints;
using curve_table_words::kTableIn;
using curve_table_words::kTableInLast;
using curve_table_words::kTableOut;
using curve_table_words::kTableOutLast;

constexpr qint32 kType5173 = 0x5173;
constexpr qint32 kType5173Decimal = 5173; // also the device number of the limit dialog

// Flags word.
constexpr int kDecimalsMask = 0x0007;    // 0 to 4 decimals; 4 only in five-digit mode
constexpr int kKindMask = 0x00F0;        // the input-kind codes of every generation
constexpr int kContactBits = 0x0F00;     // LED and relay inversion (limit dialog)
constexpr int kDisplayModeMask = 0x3000; // 0 actual value, 1 minimum, 2 maximum
constexpr int kDisplayModeShift = 12;
constexpr int kKeptBits = 0xCF00; // what programming a range leaves as it found it

// Commands besides the word access.
inline const QString kCmdWriteFlags = QStringLiteral("T4"); // writes word 1
inline const QString kCmdMeasured = QStringLiteral("T9");   // signed 16-bit display parts
inline const QString kCmdDecimals = QStringLiteral("TA");   // 0 to 3

// The firmware that answers the measured-value commands.
constexpr qint32 kFirstPollFirmware = 0x106;
constexpr qint32 kLastPollFirmware = 0x999;

} // namespace display_words_5173
