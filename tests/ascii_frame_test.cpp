/*
 * Checks the text frames of the serial link in both directions: command frames as they are built,
 * and replies as they are measured, located and decoded. A command frame is ":", a two-character
 * command, four or eight hex digits, a two-digit checksum and CR LF; a data frame has the same
 * layout but starts with "!". A read reply is a data frame with the acknowledgement kAck straight
 * behind it, while other commands are acknowledged by kAck alone. The command and a wide flag
 * together settle the digit count, the reply length and the reply shape, so the tables list them
 * side by side.
 */
#include "link/ascii_frame.h"
#include "support/link_texts.h"

#include <gtest/gtest.h>

namespace {

// One command and the exact bytes expected for it. The checksum is the two's complement of the
// byte sum behind the colon: for T0 with 5, 84 + 48 + 48 + 48 + 48 + 53 = 329, which is 73 modulo
// 256, and 256 - 73 = 183 gives "B7".
struct CommandCase {
    const char* command;
    qint32 value;
    bool wide; // sent as a 32-bit transaction
    const char* frame;
    // gtest finds PrintTo by the argument type and describes a failing case with this text, for
    // example T3_wide_-1, instead of dumping the bytes of the struct.
    friend void PrintTo(const CommandCase& c, std::ostream* os) {
        *os << c.command << (c.wide ? "_wide_" : "_") << c.value;
    }
};

class CommandFrame : public ::testing::TestWithParam<CommandCase> {};

TEST_P(CommandFrame, IsBuiltWithChecksumAndLineEnd) {
    const CommandCase& c = GetParam();
    // The wide flag alone does not widen a frame: sends_eight_digits must choose eight digits for
    // T3 with the flag, but four for T3 without it and for T0 with it.
    EXPECT_EQ(build_command_frame(c.command, c.value, sends_eight_digits(c.command, c.wide)),
              QByteArray(c.frame));
}

// Negative values go out in two's complement, so -1 is FFFF in four digits and FFFFFFFF in eight.
// For px with -1 the bytes add up to 232 + 280 = 512, a multiple of 256. The value 0x12345 loses
// its leading 1 before the checksum is formed, so the sum covers the digits 2345.
INSTANTIATE_TEST_SUITE_P(
    Frames, CommandFrame,
    ::testing::Values(CommandCase{"T0", 5, false, ":T00005B7\r\n"},
                      CommandCase{"T1", -1, false, ":T1FFFF63\r\n"},
                      CommandCase{"T2", 0, false, ":T20000BA\r\n"},
                      // a byte sum of 0 gives the checksum "00"
                      CommandCase{"px", -1, false, ":pxFFFF00\r\n"},
                      // only bits 15..0 go out in a 16-bit frame
                      CommandCase{"T0", 0x12345, false, ":T02345AE\r\n"},
                      CommandCase{"A1", 1, false, ":A10001CD\r\n"},
                      CommandCase{"T3", -1, true, ":T3FFFFFFFF49\r\n"},
                      // "T3" through the 16-bit transaction keeps four digits
                      CommandCase{"T3", -1, false, ":T3FFFF61\r\n"},
                      // other commands of the 32-bit transaction keep four digits
                      CommandCase{"T0", 7, true, ":T00007B5\r\n"}));

// The start character is left out of the sum whatever it is, which is why an empty text and a lone
// ":" both give 0.
TEST(FrameByteSum, SumsFromTheSecondCharacterModulo256) {
    EXPECT_EQ(frame_byte_sum(""), 0);
    EXPECT_EQ(frame_byte_sum(":"), 0);
    EXPECT_EQ(frame_byte_sum(":T0"), (84 + 48) % 256);
    EXPECT_EQ(frame_byte_sum(":pxFFFF"), 0);
    // Bytes above 127 must count as unsigned: 510 modulo 256 is 254, whereas two signed bytes of
    // -1 could yield -2.
    EXPECT_EQ(frame_byte_sum(QByteArray("x\xff\xff", 3)), (255 + 255) % 256);
}

// Position 1 is the first character. Positions on either side of the text, here 0 and 5, must give
// -1 like a character that is no digit, so a caller can test one value for both failures.
TEST(HexDigitValue, CountsPositionsFromOne) {
    const QByteArray text = "09AF";
    EXPECT_EQ(hex_digit_value(text, 1), 0);
    EXPECT_EQ(hex_digit_value(text, 2), 9);
    EXPECT_EQ(hex_digit_value(text, 3), 10);
    EXPECT_EQ(hex_digit_value(text, 4), 15);
    EXPECT_EQ(hex_digit_value(text, 5), -1);
    EXPECT_EQ(hex_digit_value(text, 0), -1);
    EXPECT_TRUE(is_hex_digit('7'));
    EXPECT_TRUE(is_hex_digit('C'));
    // Hex digits are upper case on this link; accepting "c" would let frames through that the
    // decoding tables below reject.
    EXPECT_FALSE(is_hex_digit('c'));
    EXPECT_FALSE(is_hex_digit(':'));
    EXPECT_FALSE(is_hex_digit('G'));
}

struct LengthCase {
    const char* command;
    bool wide;
    // Counts the acknowledgement too: 11 characters for it alone, 11 + 11 = 22 with a four-digit
    // data frame and 15 + 11 = 26 with an eight-digit one.
    int length;
    ReplyData data;
    friend void PrintTo(const LengthCase& c, std::ostream* os) {
        *os << c.command << (c.wide ? "_wide" : "");
    }
};

class ReplyLength : public ::testing::TestWithParam<LengthCase> {};

TEST_P(ReplyLength, FollowsTheCommand) {
    const LengthCase& c = GetParam();
    EXPECT_EQ(expected_reply_length(c.command, c.wide), c.length);
    EXPECT_EQ(decoded_reply_data(c.command, c.wide), c.data);
}

// Length and decoding are separate questions: B1 and BZ are followed by a 22-character reply, yet
// no number is decoded from it. T4 changes completely with the wide flag, from a bare
// acknowledgement to a 32-bit value, while T2 ignores the flag.
INSTANTIATE_TEST_SUITE_P(Table, ReplyLength,
                         ::testing::Values(LengthCase{"T4", true, 26, ReplyData::Long32},
                                           LengthCase{"T4", false, 11, ReplyData::None},
                                           LengthCase{"T2", false, 22, ReplyData::Word16},
                                           LengthCase{"T2", true, 22, ReplyData::Word16},
                                           LengthCase{"T9", false, 22, ReplyData::Word16},
                                           LengthCase{"TA", false, 22, ReplyData::Word16},
                                           LengthCase{"TB", false, 22, ReplyData::Word16},
                                           LengthCase{"TC", false, 22, ReplyData::Word16},
                                           LengthCase{"B1", false, 22, ReplyData::None},
                                           LengthCase{"BZ", true, 22, ReplyData::None},
                                           LengthCase{"T0", false, 11, ReplyData::None},
                                           LengthCase{"T1", false, 11, ReplyData::None},
                                           LengthCase{"T3", true, 11, ReplyData::None},
                                           LengthCase{"T7", false, 11, ReplyData::None},
                                           LengthCase{"T8", false, 11, ReplyData::None},
                                           LengthCase{"TD", false, 11, ReplyData::None},
                                           LengthCase{"A1", false, 11, ReplyData::None}));

struct Data16Case {
    const char* reply; // the whole reply as received
    bool ok;
    // Checked for failures as well: a wrong checksum leaves the decoded number in place, while the
    // structural failures in the table leave 0. A caller therefore has to look at ok before using
    // the value.
    qint32 value;
    // Percent encoding keeps the CR LF of a reply from breaking up the test output; "!T20005B5"
    // with its line end is shown as %21T20005B5%0D%0A.
    friend void PrintTo(const Data16Case& c, std::ostream* os) {
        *os << QByteArray(c.reply).toPercentEncoding().constData();
    }
};

class DataFrame16Decoding : public ::testing::TestWithParam<Data16Case> {};

TEST_P(DataFrame16Decoding, DecodesFromTheEnd) {
    const Data16Case& c = GetParam();
    const DataFrame16 d = parse_data_frame(QByteArray(c.reply));
    EXPECT_EQ(d.ok, c.ok);
    EXPECT_EQ(d.value, c.value);
}

// The four digits are read as a signed 16-bit number, so 8000 is -32768 and 7FFF is 32767. The row
// with ";" guards against decoding by plain subtraction: ";" lies 11 above "0" and would pass for
// "B", turning ";5" into the correct checksum B5.
INSTANTIATE_TEST_SUITE_P(
    Table, DataFrame16Decoding,
    ::testing::Values(Data16Case{"!T28000B2\r\n:RETORE2F\r\n", true, -32768},
                      Data16Case{"!T27FFF71\r\n:RETORE2F\r\n", true, 32767},
                      Data16Case{"!T2FFFF62\r\n:RETORE2F\r\n", true, -1},
                      Data16Case{"!T20005B5\r\n:RETORE2F\r\n", true, 5},
                      Data16Case{"!T21234B0\r\n:RETORE2F\r\n", true, 0x1234},
                      // more than needed: the frame is the 11 characters before the last 11
                      Data16Case{":RETORE2F\r\n!T20005B5\r\n:RETORE2F\r\n", true, 5},
                      // a wrong checksum fails but keeps the decoded value
                      Data16Case{"!T20005B6\r\n:RETORE2F\r\n", false, 5},
                      // too short, or no "!" where the frame must start
                      Data16Case{"!T20005B5\r\n:RETORE2F\r", false, 0},
                      Data16Case{"xT20005B5\r\n:RETORE2F\r\n", false, 0},
                      // digits that are no hex digits are corrupt data, even when the byte sum
                      // would pass: ":" and lower case value digits, ";" as a checksum digit
                      Data16Case{"!T200:0B0\r\n:RETORE2F\r\n", false, 0},
                      Data16Case{"!T200ff4E\r\n:RETORE2F\r\n", false, 0},
                      Data16Case{"!T20005;5\r\n:RETORE2F\r\n", false, 0}));

// The same eight digits are offered in several readings. FFFFFFFE is -2 as a signed and 4294967294
// as an unsigned number; its halves FFFF and FFFE are 65535 and 65534 unsigned, or -1 and -2
// signed.
TEST(DataFrame32Decoding, SplitsIntoSignedAndUnsignedParts) {
    const DataFrame32 d = parse_data_frame32("!T4FFFFFFFE49\r\n" + kAck);
    EXPECT_TRUE(d.ok);
    EXPECT_TRUE(d.decoded);
    EXPECT_EQ(d.value, -2);
    EXPECT_EQ(d.high, 65535);
    EXPECT_EQ(d.low, 65534);
    EXPECT_EQ(d.high_signed, -1);
    EXPECT_EQ(d.low_signed, -2);
    EXPECT_EQ(d.unsigned_value, 4294967294u);
}

TEST(DataFrame32Decoding, PositiveValueAndFailures) {
    const DataFrame32 good = parse_data_frame32("!T481234567D4\r\n" + kAck);
    EXPECT_TRUE(good.ok);
    // The top bit is set, so the signed value is 2166572391 - 4294967296 = -2128394905. The LL
    // suffix keeps the subtraction in 64 bits. Each half is signed on its own: 8123 becomes
    // negative, 4567 stays positive.
    EXPECT_EQ(good.value, 0x81234567 - 4294967296LL);
    EXPECT_EQ(good.high, 0x8123);
    EXPECT_EQ(good.low, 0x4567);
    EXPECT_EQ(good.high_signed, 0x8123 - 65536);
    EXPECT_EQ(good.low_signed, 0x4567);

    const DataFrame32 zero = parse_data_frame32("!T400000000F8\r\n" + kAck);
    EXPECT_TRUE(zero.ok);
    EXPECT_EQ(zero.value, 0);

    // decoded tells that the digits could be read, ok also that the checksum matched. The bytes
    // behind "!" sum to 520, or 8 modulo 256, which calls for F8; with F9 the digits are still
    // read, but ok stays false.
    const DataFrame32 badSum = parse_data_frame32("!T400000000F9\r\n" + kAck);
    EXPECT_FALSE(badSum.ok);
    EXPECT_TRUE(badSum.decoded);

    // With 11 + 11 + 4 = 26 characters this is as long as a true 32-bit reply, so the length
    // cannot give it away. Where eight digits belong it holds 0005B5 and a line end.
    const DataFrame32 shortReply = parse_data_frame32("!T20005B5\r\n" + kAck + "abcd");
    EXPECT_FALSE(shortReply.ok);
    EXPECT_FALSE(shortReply.decoded);

    // ":" is no hex digit, whatever the byte sum says
    QByteArray body = "!T40000000:";
    // The checksum is computed over the bad body itself, so it matches and the rejection can come
    // only from the digit check.
    const QByteArray nonHex = body + frame_checksum(body) + "\r\n" + kAck;
    const DataFrame32 rejected = parse_data_frame32(nonHex);
    EXPECT_FALSE(rejected.ok);
    EXPECT_FALSE(rejected.decoded);
    EXPECT_EQ(rejected.value, 0);
}

// --- Finding the reply among the characters received -----------------------------

struct ScanCase {
    // Also becomes the name of the generated test, so it must be unique in the table and hold
    // nothing but letters, digits and underscores.
    const char* name;
    QByteArray received;
    ReplyShape shape;
    bool clean;
    // Is -1 when there is no data frame to point at, as with acknowledgement-only commands or too
    // few characters.
    qsizetype frame; // where the data frame starts (the candidate when not clean)
    qsizetype end;   // just past the clean reply
    bool deviceError;
    // Defaults to false so that rows without a second reply can leave it out.
    bool foreign = false; // another exchange's reply among what came
    friend void PrintTo(const ScanCase& c, std::ostream* os) { *os << c.name; }
};

class ReplyFinder : public ::testing::TestWithParam<ScanCase> {};

// A reply is clean only if it is whole, has the expected shape and is the sole reply received.
// Noise in front or behind is tolerated, noise inside is not, and a further acknowledgement, data
// frame or device error sets foreign, because the reply could then belong to another exchange.
TEST_P(ReplyFinder, FindsTheReplyByItsStructure) {
    const ScanCase& c = GetParam();
    const ReplyScan r = find_reply(c.received, c.shape);
    EXPECT_EQ(r.clean, c.clean);
    EXPECT_EQ(r.frame, c.frame);
    EXPECT_EQ(r.end, c.end);
    EXPECT_EQ(r.deviceError, c.deviceError);
    EXPECT_EQ(r.foreign, c.foreign);
    // Decoding at the reported position proves that frame points at the "!" itself; a position off
    // by one would fail here.
    if (r.clean && c.shape == ReplyShape::Data16) {
        const DataFrame16 d = decode_data_frame(c.received.mid(r.frame, 11));
        EXPECT_TRUE(d.ok);
        EXPECT_EQ(d.value, 5) << "every clean 16-bit frame of the table carries 5";
    }
}

const QByteArray kData5 = "!T20005B5\r\n";      // 16-bit data frame of 5
const QByteArray kData7 = "!T20007B3\r\n";      // of 7
const QByteArray kBadSum5 = "!T20005B6\r\n";    // of 5, checksum off by one
const QByteArray kData32 = "!T4FFFFFFFE49\r\n"; // 32-bit data frame of -2
const QByteArray kDevErr = kDeviceErrorFrame;
// Twelve characters that imitate the starts of both frame kinds and contain a line end. The length
// 10 is given because a zero byte would end the literal early, and "0A" is added separately
// because it would otherwise be read as part of the \xff escape.
const QByteArray kNoise = QByteArray("\r\n!T2:RE\x00\xff", 10) + "0A";

// The noise is 12 long, so a 16-bit reply behind it spans 12 to 34 and a 32-bit one 12 to 38.
// Where no whole read reply is found, the candidate is the start of the last 22 (or 26)
// characters: noise inside the data makes 34 characters, giving 34 - 22 = 12, and fewer than that
// give -1.
INSTANTIATE_TEST_SUITE_P(
    Streams, ReplyFinder,
    ::testing::Values(
        ScanCase{"AckAlone", kAck, ReplyShape::Ack, true, -1, 11, false},
        ScanCase{"NoiseBeforeAck", kNoise + kAck, ReplyShape::Ack, true, -1, 23, false},
        ScanCase{"AckThenNoise", kAck + kNoise, ReplyShape::Ack, true, -1, 11, false},
        ScanCase{"NoiseInsideAck", ":RETO" + kNoise + "RE2F\r\n", ReplyShape::Ack, false, -1, -1,
                 false},
        ScanCase{"AckCutShort", ":RETORE2F\r", ReplyShape::Ack, false, -1, -1, false},
        ScanCase{"DeviceError", kNoise + kDevErr, ReplyShape::Ack, false, -1, -1, true},
        ScanCase{"DataAndAck", kData5 + kAck, ReplyShape::Data16, true, 0, 22, false},
        ScanCase{"NoiseBeforeData", kNoise + kData5 + kAck, ReplyShape::Data16, true, 12, 34,
                 false},
        ScanCase{"NoiseBehindTheReply", kData5 + kAck + kNoise, ReplyShape::Data16, true, 0, 22,
                 false},
        // characters behind the reply do not move it; a data frame behind it
        // is another exchange's, and the reply could be that one's as well
        ScanCase{"FrameLikeNoiseBehindTheReply", kData5 + kAck + "!T2000", ReplyShape::Data16, true,
                 0, 22, false},
        ScanCase{"FrameBehindTheReply", kData5 + kAck + kData7, ReplyShape::Data16, false, 0, -1,
                 false, true},
        ScanCase{"NoiseInsideData", "!T200" + kNoise + "05B5\r\n" + kAck, ReplyShape::Data16, false,
                 12, -1, false},
        ScanCase{"NoiseBetweenDataAndAck", kData5 + "~" + kAck, ReplyShape::Data16, false, 1, -1,
                 false},
        ScanCase{"BadChecksumKeepsItsPlace", kBadSum5 + kAck, ReplyShape::Data16, false, 0, -1,
                 false},
        // an acknowledgement alone (an earlier exchange's) is no read reply, and
        // in front of one it makes the reception ambiguous
        ScanCase{"AckBeforeTheData", kAck + kData5 + kAck, ReplyShape::Data16, false, 11, -1, false,
                 true},
        ScanCase{"OnlyAnAck", kAck, ReplyShape::Data16, false, -1, -1, false},
        ScanCase{"DataWithoutAck", kData5 + kNoise, ReplyShape::Data16, false, 1, -1, false},
        ScanCase{"StrayBangInFront", "!" + kData5 + kAck, ReplyShape::Data16, true, 1, 23, false},
        ScanCase{"ReadAnsweredByDeviceError", kDevErr, ReplyShape::Data16, false, -1, -1, true},
        ScanCase{"TwoRepliesAreAmbiguous", kData5 + kAck + kData7 + kAck, ReplyShape::Data16, false,
                 22, -1, false, true},
        ScanCase{"DeviceErrorBeforeARead", kDevErr + kData5 + kAck, ReplyShape::Data16, false, 11,
                 -1, true, true},
        // an acknowledgement-only command never takes a reception holding a
        // data frame, whatever its width or checksum
        ScanCase{"AckOnlyGetsADataFrame", kData5 + kAck, ReplyShape::Ack, false, -1, -1, false,
                 true},
        ScanCase{"AckOnlyGetsABadDataFrame", kBadSum5 + kAck, ReplyShape::Ack, false, -1, -1, false,
                 true},
        ScanCase{"AckOnlyGetsAWideDataFrame", kData32 + kAck, ReplyShape::Ack, false, -1, -1, false,
                 true},
        ScanCase{"AckOnlyGetsADataFrameBehind", kAck + kData7, ReplyShape::Ack, false, -1, -1,
                 false, true},
        ScanCase{"TwoAcks", kAck + kAck, ReplyShape::Ack, false, -1, -1, false, true},
        ScanCase{"DeviceErrorThenAck", kDevErr + kAck, ReplyShape::Ack, false, -1, -1, true, true},
        ScanCase{"AckThenDeviceError", kAck + kDevErr, ReplyShape::Ack, false, -1, -1, true, true},
        ScanCase{"WideRead", kNoise + kData32 + kAck, ReplyShape::Data32, true, 12, 38, false},
        // a 16-bit frame is no 32-bit one, however well it is formed
        ScanCase{"WideReadGetsNarrowFrame", "0000" + kData5 + kAck, ReplyShape::Data32, false, 0,
                 -1, false},
        ScanCase{"Empty", QByteArray(), ReplyShape::Data16, false, -1, -1, false}),
    [](const ::testing::TestParamInfo<ScanCase>& info) { return info.param.name; });

// Each acknowledgement and each device error ends one reply, wherever it
// lies; a reply garbled beyond both ends none.
TEST(ReplyEnds, CountAcknowledgementsAndDeviceErrors) {
    // Data frames add nothing to the count, so two acknowledgements, a wide data frame and a third
    // acknowledgement make 3. The frame starts inside kNoise count for nothing either.
    const struct {
        QByteArray received;
        int ends;
    } cases[] = {
        {QByteArray(), 0},
        {kAck, 1},
        {kData5 + kAck, 1},
        {kDevErr, 1},
        {kNoise + kData5 + kAck + kNoise + kDevErr + "~", 2},
        {kAck + kAck + kData32 + kAck, 3},
        {":RETORE20\r\n" + kData5, 0},           // garbled acknowledgement, a data frame alone
        {kAck.left(10) + "~" + kAck.mid(10), 0}, // noise inside the acknowledgement
        {":RETORE2F\r:RETORE2F\r\n", 1},         // an acknowledgement cut short, then a whole one
    };
    for (const auto& c : cases)
        EXPECT_EQ(count_reply_ends(c.received), c.ends) << c.received.toStdString();
}

// B1 has the shape of a 16-bit read although its data is not decoded, because the shape describes
// what arrives on the line. T4 without the wide flag expects only an acknowledgement.
TEST(ReplyShapes, FollowTheCommand) {
    EXPECT_EQ(reply_shape("T2", false), ReplyShape::Data16);
    EXPECT_EQ(reply_shape("TC", true), ReplyShape::Data16);
    EXPECT_EQ(reply_shape("B1", false), ReplyShape::Data16);
    EXPECT_EQ(reply_shape("T4", true), ReplyShape::Data32);
    EXPECT_EQ(reply_shape("T4", false), ReplyShape::Ack);
    EXPECT_EQ(reply_shape("T1", false), ReplyShape::Ack);
    EXPECT_EQ(reply_shape("A1", false), ReplyShape::Ack);
    // Ties the two descriptions of a reply together: the data frame length of the shape, 11, 15 or
    // 0, plus the tail must equal the expected length. A command added to one lookup but not the
    // other would break this.
    for (const char* c : {"T2", "B1", "T4", "T1"}) {
        const bool wide = QByteArray(c) == "T4";
        EXPECT_EQ(data_frame_length(reply_shape(c, wide)) + kReplyTailLength,
                  expected_reply_length(c, wide))
            << c;
    }
}

// The second argument is the number of value digits, and the text must be exactly one frame: 11
// characters for four digits, 15 for eight. One extra character is enough to fail.
TEST(DataFrameStructure, NeedsStartLengthDigitsLineEndAndChecksum) {
    EXPECT_TRUE(is_data_frame(kData5, 4));
    EXPECT_TRUE(is_data_frame(kData32, 8));
    EXPECT_FALSE(is_data_frame(kData32, 4));
    EXPECT_FALSE(is_data_frame(kData5, 8));
    EXPECT_FALSE(is_data_frame(kBadSum5, 4));
    // The checksum leaves out the first character, so it still matches here; the start needs a
    // check of its own.
    EXPECT_FALSE(is_data_frame(":T20005B5\r\n", 4));
    EXPECT_FALSE(is_data_frame("!T20005B5\r~", 4));
    EXPECT_FALSE(is_data_frame("!T200:0B0\r\n", 4)); // byte sum passes, ":" is no digit
    EXPECT_FALSE(is_data_frame(kData5 + "\n", 4));
}

TEST(DataFrameBuilding, RoundTripsThroughTheDecoder) {
    for (qint32 v : {0, 1, -1, 255, -32768, 32767, 0x1234}) {
        // The parser counts back from the end of a whole reply, so the acknowledgement has to
        // follow the built frame.
        const DataFrame16 d = parse_data_frame(build_data_frame("T2", v, false) + kAck);
        EXPECT_TRUE(d.ok) << v;
        EXPECT_EQ(d.value, v);
    }
    // 0x80000000 is an unsigned literal; the cast gives the list one common element type and
    // yields the smallest 32-bit value.
    for (qint32 v : {0, -1, -2, 0x7FFFFFFF, qint32(0x80000000), 123456789}) {
        const DataFrame32 d = parse_data_frame32(build_data_frame("T4", v, true) + kAck);
        EXPECT_TRUE(d.ok) << v;
        EXPECT_EQ(d.value, v);
    }
}

} // namespace
