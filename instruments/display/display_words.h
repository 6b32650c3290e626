#pragma once

#include "dialogs/display_dialog_words.h"

#include <QString>
#include <QtGlobal>

// The parameter words and commands of the V6281/R6573 display instruments. The
// V5281/V5376 generation uses the same numbers; the V5173 has a map of its own
// where its windows say so. Display values (limits, hystereses, table points,
// the range) are whole display parts; the flags word places the point. The
// flags word with its bits, the output, filter and unit words and the tables
// stand with the shared dialogs that write them (dialogs/display_dialog_words.h).
namespace display_words {

constexpr int kIdentity = 0;                // kType6281, kType6573 (kType5281, kType5376)
constexpr int kTemperatureMinimumPoint = 4; // raw converter value, stored by "A2"
constexpr int kTemperatureMaximumPoint = 8; // stored by "A7"
constexpr int kLimit1 = 10;                 // 32-bit, display parts
constexpr int kLimit2 = 11;                 // 32-bit
constexpr int kHysteresis1 = 12;            // 32-bit
constexpr int kHysteresis2 = 13;            // 32-bit
constexpr int kOutputLowCode = 14;          // current output code for 1 mA ("A4")
constexpr int kOutputHighCode = 15;         // current output code for 20 mA ("A9")
constexpr int kGain = 16;                   // 10000 = 100.00 %
constexpr int kZero = 17;                   // zero offset
constexpr int kTolmoCurrent = 18;           // the Tolmo variant's current, 0 .. 200
constexpr int kFrequencyFullScale = 23;     // Hz
constexpr int kFirmware = 24;               // three hexadecimal nibbles: 0x107 = V1.07
constexpr int kMinimumTime = 26;            // frequency input, steps of 0.065536
constexpr int kBusAddress = 28;             // on firmware 0x107 the response time instead
constexpr int kResponseTime = 29;           // contact response time 1 .. 64
constexpr int kSecondRangeGain = 31;        // x 100 (firmware 9.31)
constexpr int kOptions = 39;                // bit 0 limit contacts present
constexpr int kSerial = 132;
constexpr int kLogo = 133; // 1 own logo, 2 and 3 the customer logos

constexpr qint32 kType6281 = 0x6281;
constexpr qint32 kType6573 = 0x6573;
constexpr qint32 kType5281 = 0x5281;
constexpr qint32 kType5376 = 0x5376;

// The firmware whose response time lives in the bus-address word.
constexpr int kFirmwareResponseInBusWord = 0x107;

// Options word.
constexpr int kOptionLimitContacts = 0x0001;
// The same bits by number for the calibration's options: hardware_bits
// (instruments/calibration/calibration_values.h).

// Commands besides the word access.
inline const QString kCmdEnd = QStringLiteral("T7");
inline const QString kCmdMeasured16 = QStringLiteral("T9"); // V5173, V5281/V5376
inline const QString kCmdDecimals = QStringLiteral("TA");
inline const QString kCmdMeasuredLow = QStringLiteral("TB");
inline const QString kCmdMeasuredHigh = QStringLiteral("TC");

// The word that holds the contact response time on a firmware.
constexpr int response_time_word(int firmware) {
    return firmware == kFirmwareResponseInBusWord ? kBusAddress : kResponseTime;
}

} // namespace display_words
