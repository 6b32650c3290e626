/*
 * Builds the frames sent to an instrument, then finds and decodes the reply in whatever characters
 * came back. The command and its width decide the reply's shape and how many characters to wait
 * for; find_reply searches the reception for that shape, and the decoders turn the data frame it
 * points to into numbers. The functions work on their arguments alone and keep nothing between
 * calls. Frame positions count from 1, whereas QByteArray indexes count from 0.
 */
#include "link/ascii_frame.h"

namespace {

constexpr int kData16Length = 11;
constexpr int kData32Length = 15;

// True when the characters at positions first..last (from 1) are all hex digits.
bool all_hex(const QByteArray& text, int first, int last) {
    for (int p = first; p <= last; ++p) {
        if (p > text.size() || !is_hex_digit(text.at(p - 1)))
            return false;
    }
    return true;
}

quint32 digits_value(const QByteArray& text, int first, int last) {
    quint32 v = 0;
    // Outside the text hex_digit_value gives -1, which would wrap to a huge number here, so the
    // callers test the digits with all_hex first.
    for (int p = first; p <= last; ++p)
        v = v * 16 + static_cast<quint32>(hex_digit_value(text, p));
    return v;
}

qint32 signed16(quint32 v) {
    // 32768 becomes -32768 and 65535 becomes -1.
    return v > 32767 ? static_cast<qint32>(v) - 65536 : static_cast<qint32>(v);
}

QByteArray build_frame(char start, const QByteArray& tag, qint32 value, bool eightDigits) {
    QByteArray body;
    body += start;
    body += tag;
    // The conversion to unsigned keeps the two's complement bits, so -1 goes out as FFFF or
    // FFFFFFFF.
    body += hex_digits(static_cast<quint32>(value), eightDigits ? 8 : 4);
    return body + frame_checksum(body) + "\r\n";
}

} // namespace

int frame_byte_sum(const QByteArray& text) {
    int sum = 0;
    // Begins behind the start character, which the checksum leaves out. Taken as unsigned char,
    // noise bytes above 127 add to the sum instead of lowering it.
    for (qsizetype i = 1; i < text.size(); ++i)
        sum += static_cast<unsigned char>(text.at(i));
    return sum % 256;
}

int hex_digit_value(const QByteArray& text, int position) {
    if (position < 1 || position > text.size())
        return -1;
    const int code = static_cast<unsigned char>(text.at(position - 1));
    return code < 58 ? code - 48 : code - 55;
}

bool is_hex_digit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
}

QByteArray hex_digits(quint32 value, int digits) {
    static const char kDigits[] = "0123456789ABCDEF";
    QByteArray out(digits, '0');
    for (int i = digits - 1; i >= 0; --i) {
        out[i] = kDigits[value & 0xF];
        value >>= 4;
    }
    return out;
}

QByteArray frame_checksum(const QByteArray& body) {
    // For ":RETORE" the sum is 465 mod 256 = 209, and 256 - 209 = 47 gives the 2F seen in
    // kAckFrame.
    return hex_digits(static_cast<quint32>((256 - frame_byte_sum(body)) % 256), 2);
}

bool sends_eight_digits(const QByteArray& command, bool wide) {
    return wide && command == "T3";
}

QByteArray build_command_frame(const QByteArray& command, qint32 value, bool eightDigits) {
    return build_frame(':', command, value, eightDigits);
}

QByteArray build_data_frame(const QByteArray& tag, qint32 value, bool eightDigits) {
    return build_frame('!', tag, value, eightDigits);
}

ReplyData decoded_reply_data(const QByteArray& command, bool wide) {
    if (wide && command == "T4")
        return ReplyData::Long32;
    if (command == "T2" || command == "T9" || command == "TA" || command == "TB" || command == "TC")
        return ReplyData::Word16;
    return ReplyData::None;
}

// The rule for "B" commands stands here and in reply_shape; if the two differed, a transaction
// would wait for another length than find_reply looks for.
int expected_reply_length(const QByteArray& command, bool wide) {
    switch (decoded_reply_data(command, wide)) {
    case ReplyData::Long32:
        return kData32Length + kReplyTailLength;
    case ReplyData::Word16:
        return kData16Length + kReplyTailLength;
    case ReplyData::None:
        break;
    }
    // A "B" command's data frame is received but not decoded.
    return command.startsWith('B') ? kData16Length + kReplyTailLength : kReplyTailLength;
}

ReplyShape reply_shape(const QByteArray& command, bool wide) {
    switch (decoded_reply_data(command, wide)) {
    case ReplyData::Long32:
        return ReplyShape::Data32;
    case ReplyData::Word16:
        return ReplyShape::Data16;
    case ReplyData::None:
        break;
    }
    return command.startsWith('B') ? ReplyShape::Data16 : ReplyShape::Ack;
}

int data_frame_length(ReplyShape shape) {
    switch (shape) {
    case ReplyShape::Data16:
        return kData16Length;
    case ReplyShape::Data32:
        return kData32Length;
    case ReplyShape::Ack:
        break;
    }
    return 0;
}

namespace {

// "!", two untested characters, the value and checksum digits, CR LF; the
// checksum itself untested.
bool has_data_frame_layout(const QByteArray& frame, int valueDigits) {
    // Four digits put the checksum at 8 and the length at 11, eight digits at 12 and 15.
    const int checksumAt = 4 + valueDigits; // from 1, as in the frame layout
    return frame.size() == checksumAt + 3 && frame.at(0) == '!' &&
           all_hex(frame, 4, checksumAt + 1) && frame.endsWith("\r\n");
}

// Data frames of either width among the characters, whatever their checksum.
int count_data_frames(const QByteArray& received) {
    int count = 0;
    for (qsizetype at = received.indexOf('!'); at >= 0; at = received.indexOf('!', at + 1)) {
        // One "!" cannot match both widths: characters 10 and 11 are CR LF in the short frame and
        // hex digits in the long one.
        if (has_data_frame_layout(received.mid(at, kData16Length), 4) ||
            has_data_frame_layout(received.mid(at, kData32Length), 8))
            ++count;
    }
    return count;
}

} // namespace

bool is_data_frame(const QByteArray& frame, int valueDigits) {
    if (!has_data_frame_layout(frame, valueDigits))
        return false;
    const int checksumAt = 4 + valueDigits;
    return (frame_byte_sum(frame.left(checksumAt - 1)) +
            static_cast<int>(digits_value(frame, checksumAt, checksumAt + 1))) %
               256 ==
           0;
}

ReplyScan find_reply(const QByteArray& received, ReplyShape shape) {
    const int frameLength = data_frame_length(shape);
    const int valueDigits = shape == ReplyShape::Data32 ? 8 : 4;
    ReplyScan r;
    int acks = 0;
    qsizetype lastAck = -1;
    qsizetype replyAck = -1; // the first acknowledgement that completes a reply of the shape
    for (qsizetype at = received.indexOf(kAckFrame); at >= 0;
         at = received.indexOf(kAckFrame, at + 1)) {
        ++acks;
        lastAck = at;
        // A data frame has to end right where the acknowledgement begins; a shape without one is
        // complete with the acknowledgement itself.
        if (replyAck < 0 &&
            (frameLength == 0 ||
             (at >= frameLength &&
              is_data_frame(received.mid(at - frameLength, frameLength), valueDigits))))
            replyAck = at;
    }
    const bool deviceError = received.contains(kDeviceErrorFrame);
    // Any other frame of a reply among what came belongs to another exchange,
    // and with it the reply found could be that exchange's as well.
    const int dataFrames = count_data_frames(received);
    r.clean = replyAck >= 0 && acks == 1 && !deviceError && dataFrames == (frameLength > 0 ? 1 : 0);
    if (r.clean) {
        // With two noise characters in front of a 16-bit reply, the acknowledgement lies at 13,
        // the frame at 2 and the end at 24.
        r.frame = frameLength > 0 ? replyAck - frameLength : -1;
        r.end = replyAck + kReplyTailLength;
        return r;
    }
    r.deviceError = deviceError;
    // A lone device error is not foreign, nor is a single acknowledgement behind one damaged data
    // frame: either can be the request's own answer.
    r.foreign = replyAck >= 0 || acks > 1 || dataFrames > (frameLength > 0 ? 1 : 0) ||
                (deviceError && acks + dataFrames > 0);
    if (frameLength > 0) {
        // Without an acknowledgement the last 11 characters are taken for a damaged one: for a
        // 16-bit frame, 22 received put it at 0, and fewer give none.
        const qsizetype before = lastAck >= 0 ? lastAck : received.size() - kReplyTailLength;
        r.frame = before >= frameLength ? before - frameLength : -1;
    }
    return r;
}

int count_reply_ends(const QByteArray& received) {
    int ends = 0;
    for (const char* end : {kAckFrame, kDeviceErrorFrame}) {
        // Both end frames have 11 characters, so one step width skips either.
        for (qsizetype at = received.indexOf(end); at >= 0;
             at = received.indexOf(end, at + kReplyTailLength))
            ++ends;
    }
    return ends;
}

DataFrame16 decode_data_frame(const QByteArray& frame) {
    DataFrame16 r;
    // A return from here leaves value 0, the same as a genuine zero, so `ok` has to tell them
    // apart.
    if (frame.size() != kData16Length || frame.at(0) != '!' || !all_hex(frame, 4, 9))
        return r;
    r.value = signed16(digits_value(frame, 4, 7));
    r.ok = (frame_byte_sum(frame.left(7)) + static_cast<int>(digits_value(frame, 8, 9))) % 256 == 0;
    return r;
}

DataFrame32 decode_data_frame32(const QByteArray& frame) {
    DataFrame32 r;
    if (frame.size() != kData32Length || frame.at(0) != '!' || !all_hex(frame, 4, 13))
        return r;
    const quint32 high = digits_value(frame, 4, 7);
    const quint32 low = digits_value(frame, 8, 11);
    r.decoded = true;
    r.high = static_cast<qint32>(high);
    r.low = static_cast<qint32>(low);
    r.high_signed = signed16(high);
    r.low_signed = signed16(low);
    // Unsigned arithmetic holds every combination: FFFF and FFFE give 4294967294, which the next
    // line turns into -2.
    r.unsigned_value = high * 65536u + low;
    r.value = static_cast<qint32>(r.unsigned_value);
    r.ok =
        (frame_byte_sum(frame.left(11)) + static_cast<int>(digits_value(frame, 12, 13))) % 256 == 0;
    return r;
}

DataFrame16 parse_data_frame(const QByteArray& reply) {
    // Counting from the end needs a reply cut right behind its acknowledgement; one that is too
    // short returns the default, which is not ok.
    if (reply.size() < kData16Length + kReplyTailLength)
        return {};
    return decode_data_frame(
        reply.mid(reply.size() - kData16Length - kReplyTailLength, kData16Length));
}

DataFrame32 parse_data_frame32(const QByteArray& reply) {
    if (reply.size() < kData32Length + kReplyTailLength)
        return {};
    return decode_data_frame32(
        reply.mid(reply.size() - kData32Length - kReplyTailLength, kData32Length));
}
