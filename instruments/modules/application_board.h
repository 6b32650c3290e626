#pragma once

#include "common/entry_rules.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <array>
#include <optional>
#include <variant>

// The V6217 oxygen application board as its calibration window talks to it:
// the commands, the bytes of their values, the read-outs of the replies and the
// arithmetic of its calibration. Multi-byte values go most significant byte
// first.

// How a request goes out: after it the own echo is thrown away, or the input
// is emptied before it and the receive threshold waits for the whole reply.
enum class BoardStyle { EchoDiscard, FlushFirst };

struct BoardCommand {
    const char* command;
    int length; // the frame's length field
    BoardStyle style;
    int threshold;               // bytes of the expected reply (flush first only)
    const char* reply = nullptr; // the read-out reply awaited, if any
};

// The replies' whole frames: header, command, data, trailing byte, CRC.
inline constexpr int kBoardAckBytes = 11;
inline constexpr int kBoardPt1000Bytes = 23;
inline constexpr int kBoardMagnitudeBytes = 19;
inline constexpr int kBoardO2Bytes = 107;

namespace board {
inline constexpr BoardCommand kSet0nA{"S042", 10, BoardStyle::EchoDiscard, 0};
inline constexpr BoardCommand kSet20nA{"S044", 10, BoardStyle::EchoDiscard, 0};
inline constexpr BoardCommand kSet250nA{"S043", 10, BoardStyle::EchoDiscard, 0};
inline constexpr BoardCommand kSet5000nA{"S045", 10, BoardStyle::EchoDiscard, 0};
inline constexpr BoardCommand kSet10C{"S040", 8, BoardStyle::EchoDiscard, 0};
inline constexpr BoardCommand kSet100C{"S041", 8, BoardStyle::EchoDiscard, 0};
inline constexpr BoardCommand kOutput{"S047", 10, BoardStyle::EchoDiscard, 0};
inline constexpr BoardCommand kPt1000Point{"S053", 7, BoardStyle::EchoDiscard, 0};
inline constexpr BoardCommand kSampleRate{"S133", 10, BoardStyle::FlushFirst, kBoardAckBytes};
inline constexpr BoardCommand kFactoryReset{"S502", 38, BoardStyle::FlushFirst, kBoardAckBytes};
inline constexpr BoardCommand kGetPt1000{"G054", 6, BoardStyle::EchoDiscard, 0, "g054"};
inline constexpr BoardCommand kGetMagnitude{"G517", 6, BoardStyle::FlushFirst, kBoardMagnitudeBytes,
                                            "g517"};
inline constexpr BoardCommand kGetO2{"G100", 6, BoardStyle::FlushFirst, kBoardO2Bytes, "g100"};

inline constexpr qint32 kOutput20mA = 37000;
inline constexpr qint32 kOutput4mA = 7000;
} // namespace board

// Reference codes: nA points 32-bit, NTC points 16-bit, both signed.
enum class CodeWidth { Bits16, Bits32 };

// The code of a typed text, rounded with halves to even; nothing for a text
// that is no number or a code beyond its width.
std::optional<qint64> board_code(const QString& text, CodeWidth width);
// A code as the board takes it (2 or 4 bytes).
QByteArray board_code_bytes(qint64 code, CodeWidth width);
// The sample rate in single precision; nothing for a text that is no number or
// beyond single precision.
std::optional<QByteArray> board_single_bytes(const QString& text);
// "S502" carries 32 spaces.
QByteArray board_factory_reset_data();

// "Kalibrieren" refuses a code or setting it cannot send.
QString board_code_refusal(const QString& text, CodeWidth width);
QString board_sample_rate_refusal(const QString& text);
QString board_refusal_title();

// Read-outs, from the reply's data (after its four command bytes).
struct Pt1000Readout {
    QString zero;        // calibration value at 0 °C
    QString hundred;     // at 100 °C
    QString adValue;     // current AD value
    QString alpha;       // low-pass constant, "#.00"
    QString integration; // integration count
    QString target50;    // AD target at 50 °C
};
inline constexpr int kPt1000DataBytes = 12;
Pt1000Readout pt1000_readout(QByteArrayView data);

struct MagnitudeReadout {
    QString magnitudeR;
    QString magnitudeF;
};
inline constexpr int kMagnitudeDataBytes = 8;
// Nothing when a magnitude's top byte is 0x80 or more (beyond 2^31 - 1).
std::optional<MagnitudeReadout> magnitude_readout(QByteArrayView data);
// A magnitude in millions: "0.000E6".
QString magnitude_text(quint32 value);

struct O2Readout {
    float phi = 0;
    float tm = 0;
    float tb = 0;
    QString phiText, tmText, tbText; // "#.000"
};
inline constexpr int kO2DataBytes = 56;
O2Readout o2_readout(QByteArrayView data);

// The six reference codes and the six readings, as the window's fields hold them.
struct BoardCalibrationInput {
    QString c0, c20, c250, c5000, c10, c100; // reference codes
    QString r0, r20, r250, r5000;            // meter readings in nA
    QString r10, r100;                       // reference resistances in kOhm
};
struct BoardCodes {
    qint64 c0 = 0, c20 = 0, c250 = 0, c5000 = 0;
    // Nothing where the code stays as its field shows it.
    std::optional<qint64> c10, c100;
};
struct BoardRefusal {
    QString text;
};
// The corrected codes: each nA pair through its slope in single precision, each
// NTC point by its fixed slope when its reading is off by more than its band;
// every result taken to single precision and then to the whole number not
// above it. A refusal, never codes, for a field that is no number, a pair that
// gives no slope, or a code beyond its width.
std::variant<BoardCodes, BoardRefusal> calibrate_board(const BoardCalibrationInput& in);

// The reading fields' checks on leaving them.
struct BoardReading {
    const char* field;
    const char* fallback;
    double low;
    double high;
    bool switchHint; // the messages remind of the nA test box's switch
};
inline constexpr std::array<BoardReading, 6> kBoardReadings{{
    {"Txt_0nA", "0.00", -3, 3, true},
    {"Txt_20nA", "20.00", 10, 30, false},
    {"Txt_250nA", "250.00", 240, 260, true},
    {"Txt_5000nA", "5000.00", 4500, 5500, false},
    {"Txt_10C", "42.0", 39, 45, false},
    {"Txt_100C", "1.74", 1.49, 2, false},
}};

// A text that is no number becomes the fallback without a box; a number beyond
// a bound becomes the fallback under "Wertanpassen". A number that stands
// keeps the text as typed.
NumberRule board_reading_rule(const BoardReading& reading);
// The text the field shows after the check.
QString board_reading_text(const QString& typed, const BoardReading& reading,
                           NumberCheck* outcome = nullptr);
