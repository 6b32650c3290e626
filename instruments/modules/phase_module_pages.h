#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

// The page protocol of the phase-module bootloader: an image goes to the flash
// 256 bytes at a time, each page as "S581" with its number in front, and the
// board answers every page with a status byte.

inline constexpr int kPhasePageBytes = 256;
inline constexpr int kPhaseMaxPages = 1024;
inline constexpr qint64 kPhaseMaxImageBytes = qint64{kPhasePageBytes} * kPhaseMaxPages;
inline constexpr int kPhasePageLength = 4 + 2 + kPhasePageBytes + 2; // length field of "S581"
inline constexpr int kPhaseMaxAttempts = 10;                         // per page

// Pages an image of `bytes` bytes takes: a started page counts.
int phase_page_count(qint64 bytes);

// Data of the "S581" frame of page `page`: the page number, most significant
// byte first, then the page's 256 image bytes, those past the end of the image
// as 0x00.
QByteArray phase_page_data(const QByteArray& image, int page);

// What the board's status byte says about a page (or, for "s582", the
// configuration bit).
enum class PhasePageStatus {
    Written,       // 1
    WriteError,    // 0: send the page again at once
    NotInBootMode, // 254: "G580" again, wait for the restart, then the page
    StartingUp,    // 255: wait a little, then the page
    Unknown,       // anything else: the page again
};
PhasePageStatus phase_page_status(quint8 status);
// The trace line of a status.
QString phase_page_trace(PhasePageStatus status);

// The image file read whole, or why it cannot be flashed.
struct PhaseImage {
    QByteArray bytes;
    QString error; // empty when `bytes` may be flashed
};
PhaseImage read_phase_image(const QString& path);
