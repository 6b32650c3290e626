#pragma once

#include "instruments/calibration/calibration_values.h"

#include <QList>
#include <QtGlobal>

// The word map and set points of the V6307/R6573 factory calibration, apart
// from its window.
namespace conductivity_words_6307 {
constexpr int kIdentity = 0;
constexpr int kPt100Zero = 4;
constexpr int kPt100Full = 8;
constexpr int kOutputLowCode = 14;
constexpr int kOutputHighCode = 15;
constexpr int kFirmware = 24;
constexpr int kSerial = 132;

constexpr qint32 kType6307 = 0x6307;
// The R6573 in its conductivity version.
constexpr qint32 kType6573LW = 0x6507;
} // namespace conductivity_words_6307

// The capture boxes: each range point's word (odd, 41 to 59) and the minimum
// word that belongs to it (the word before), in the order of the minimum
// boxes 0 to 9.
struct CapturePoint6307 {
    const char* box; // "Txt_20uS"
    int word;
    int minimumBox; // index of Txt_uSmin
};
const QList<CapturePoint6307>& capture_points_6307();
// The point shown in that box, or nullptr.
const CapturePoint6307* capture_point_6307(const char* box);
constexpr int kMinimumBoxes = 10;
constexpr int kFirstMinimumWord = 40;
inline int minimum_word_6307(int box) {
    return kFirstMinimumWord + 2 * box;
}

// The steps: "AA" captures the minima; "AB" to "AE" a range each.
struct CaptureStep6307 {
    const char* button;
    const char* caption;
    const char* command;
    QList<const char*> boxes; // range-point boxes read after the command
    bool wide;                // "AB" goes through the 32-bit transaction and reads 32 bits
};
const QList<CaptureStep6307>& range_steps_6307();

// The current output's set points by row (0 full range, 1 half range) and
// firmware: the firmware after 0x220 has a finer converter. The codes sent
// are those for 1 mA and 20 mA.
OutputSetPoints output_set_points_6307(qint32 firmware, int row);
constexpr double kLowTarget6307 = 1.0;
constexpr double kHighTarget6307 = 20.0;
