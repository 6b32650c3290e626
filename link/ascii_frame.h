#pragma once

#include <QByteArray>
#include <QtGlobal>

// Frames of the ASCII instrument protocol, as pure functions.
//
// Command frame: ":" + two-character command + value digits (four upper-case
// hex digits of bits 15..0, or eight of bits 31..0 for a 32-bit write) + two
// checksum digits + CR LF. The checksum is (256 - byte sum) mod 256 over the
// command and value digits, so that the receiver's sum plus checksum is 0 mod 256.
// Replies: the acknowledgement, the device error, and data frames ("!" + two
// untested characters + value digits + checksum + CR LF) followed by the
// acknowledgement.

inline constexpr char kAckFrame[] = ":RETORE2F\r\n";
inline constexpr char kDeviceErrorFrame[] = ":Fehler4A\r\n";
inline constexpr int kReplyTailLength = 11; // the acknowledgement's length

// Sum of the character codes of the text's second to last character, mod 256.
int frame_byte_sum(const QByteArray& text);

// Value of the hex digit at `position` (counted from 1, as in the frame
// layout): code - 48 below ":", else code - 55. Characters that are no hex
// digit give meaningless numbers; use is_hex_digit to test first. -1 when the
// position lies outside the text.
int hex_digit_value(const QByteArray& text, int position);

// "0"-"9" and upper-case "A"-"F" only.
bool is_hex_digit(char c);

// `digits` upper-case hex digits of the low bits of `value`, most significant first.
QByteArray hex_digits(quint32 value, int digits);

// The two checksum digits for a frame body (start character, command, value digits).
QByteArray frame_checksum(const QByteArray& body);

// True for the one command whose value goes out with eight digits: "T3" sent
// as a 32-bit transaction.
bool sends_eight_digits(const QByteArray& command, bool wide);

// The command frame for `command` and `value`; eight value digits when
// `eightDigits`, else bits 15..0 as four digits.
QByteArray build_command_frame(const QByteArray& command, qint32 value, bool eightDigits);

// A data frame as an instrument sends it: "!" + `tag` (two characters) + the
// value digits + checksum + CR LF.
QByteArray build_data_frame(const QByteArray& tag, qint32 value, bool eightDigits);

// Which data frame a transaction decodes from its reply.
enum class ReplyData { None, Word16, Long32 };
ReplyData decoded_reply_data(const QByteArray& command, bool wide);

// What a complete answer to a command consists of: the acknowledgement alone,
// or a data frame of 16 or 32 bits immediately followed by it. Every "B"
// command is answered with a 16-bit data frame, though it is not decoded.
enum class ReplyShape { Ack, Data16, Data32 };
ReplyShape reply_shape(const QByteArray& command, bool wide);

// Characters of the data frame a shape carries (0, 11 or 15).
int data_frame_length(ReplyShape shape);

// True when `frame` is exactly one data frame of `valueDigits` (4 or 8) value
// digits: "!", two untested characters, hex value and checksum digits, CR LF,
// and the checksum right.
bool is_data_frame(const QByteArray& frame, int valueDigits);

// Where a reply lies in the characters received, found by the frames'
// structure rather than counted from the end, so that line noise in front of,
// inside or behind the reply cannot shift it onto other characters.
struct ReplyScan {
    bool clean = false;       // the one reply of the shape and no frame of another reply
    qsizetype frame = -1;     // start of the data frame: the clean reply's, else the candidate
                              // in front of the last acknowledgement (-1: none)
    qsizetype end = -1;       // just past the clean reply
    bool deviceError = false; // no clean reply, and the device error frame was received
    // No clean reply, and frames of more than one reply came, or one that
    // cannot answer the request: another exchange's reply among them.
    bool foreign = false;
};

// The reply of `shape` in `received`, taken only when it can be the reply to
// the request just sent: the acknowledgement, after a valid data frame where
// one belongs, and among the characters no other acknowledgement, no device
// error and no other data frame (whatever its checksum). Such a frame is an
// earlier exchange's, and a reception holding two replies cannot tell which
// one is the request's own: it is no clean reply. Without one, `frame` is the
// data frame's place in front of the last acknowledgement, or in front of the
// last 11 characters when no acknowledgement came, for decoding what arrived.
ReplyScan find_reply(const QByteArray& received, ReplyShape shape);

// Replies that end among the characters: each acknowledgement and each
// device error ends one (a read's data frame comes in front of its
// acknowledgement). A reply garbled beyond both frames is not counted.
int count_reply_ends(const QByteArray& received);

// Characters a transaction waits for: 26 for a 32-bit read, 22 for commands
// answered by a 16-bit data frame and the acknowledgement (T2, T9, TA, TB, TC
// and every "B" command), else 11.
int expected_reply_length(const QByteArray& command, bool wide);

struct DataFrame16 {
    bool ok = false;  // frame present, all digits hex, checksum right
    qint32 value = 0; // signed 16-bit; kept when only the checksum failed
};

struct DataFrame32 {
    bool ok = false;
    bool decoded = false; // the value parts below were taken from the frame
    qint32 value = 0;     // the eight digits as a signed 32-bit value
    qint32 high = 0;      // digits 1-4, 0 to 65535
    qint32 low = 0;       // digits 5-8, 0 to 65535
    qint32 high_signed = 0;
    qint32 low_signed = 0;
    quint32 unsigned_value = 0;
};

// Decode one data frame (its 11 or 15 characters, as found by find_reply). A
// frame whose value or checksum digits are not hex digits fails without a
// value; one whose checksum alone fails keeps its value.
DataFrame16 decode_data_frame(const QByteArray& frame);
DataFrame32 decode_data_frame32(const QByteArray& frame);

// Decode the data frame that precedes the last 11 characters of a reply. A
// frame whose value or checksum digits are not hex digits fails without a
// value: it is corrupt data even if its byte sum happens to match.
DataFrame16 parse_data_frame(const QByteArray& reply);
DataFrame32 parse_data_frame32(const QByteArray& reply);
