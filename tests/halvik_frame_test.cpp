/*
 * Pins down the wire format and timing of the bus: the CRC step, the layout of an encoded frame,
 * the test for a complete frame and the transmission waits. The functions are called directly with
 * fixed values, without a port or shared state. The CRC cases come first because the frame cases
 * build on them: encoding appends the CRC of command and data, and the completeness test checks
 * it.
 */
#include "link/halvik_crc.h"
#include "link/halvik_frame.h"
#include "link/halvik_port.h"
#include "support/bytes.h"

#include <gtest/gtest.h>

namespace {

TEST(HalvikCrc, TableIsThatOfPolynomial1021MsbFirst) {
    EXPECT_EQ(g_halvik_crc_table[0], 0x0000);
    EXPECT_EQ(g_halvik_crc_table[1], 0x1021);
    EXPECT_EQ(g_halvik_crc_table[2], 0x2042);
    // Here the reduction happens twice: 0x8000 shifts to 0x1021, on to 0x8108, is reduced again to
    // 0x1231 and ends at 0x9188.
    EXPECT_EQ(g_halvik_crc_table[0x80], 0x9188);
    EXPECT_EQ(g_halvik_crc_table[0xFF], 0x1EF0);
}

TEST(HalvikCrc, ByteIsCombinedAfterTheTableStep) {
    // The published CRC-16/CCITT-FALSE of "G100" would be 0x7A22; the bus step differs.
    struct Case {
        const char* bytes;
        quint16 crc;
    };
    // Each step is T[high byte] ^ (low byte << 8) ^ b. "G100" runs from 0xFFFF through 0xE1B7,
    // 0x5A3E and 0xC58F to 0x06D9. Using b in the table index, as the published CRC does, would
    // give other values.
    const Case cases[] = {{"G100", 0x06D9}, {"X001", 0x05B4}, {"G054", 0x13FC}, {"", 0xFFFF}};
    for (const Case& c : cases)
        EXPECT_EQ(halvik_crc(QByteArray(c.bytes)), c.crc) << c.bytes;
    // One step from the start value: T[0xFF] ^ 0xFF00 ^ b.
    EXPECT_EQ(update_crc16(0xFFFF, 0x47), 0x1EF0 ^ 0xFF00 ^ 0x47);
}

TEST(HalvikCrc, ReceiverCheckOfAnIntactFrameIsZero) {
    const quint16 sent = halvik_crc("G100");
    EXPECT_EQ(halvik_crc("G100") ^ sent, 0);
    EXPECT_NE(halvik_crc("G101") ^ sent, 0);
}

TEST(HalvikCrc, ShiftLeft16KeepsBits15To0) {
    struct Case {
        quint32 value;
        int n;
        quint32 result;
    };
    // Counts of 32 and -1 are undefined for the plain C++ shift of a 32-bit value, so the function
    // has to catch them and return 0.
    const Case cases[] = {{0x1234, 8, 0x3400}, {0xFFFF, 8, 0xFF00}, {0x0001, 15, 0x8000},
                          {0x0001, 16, 0},     {0xABCD, 0, 0xABCD}, {0xFFFF, 31, 0},
                          {0xFFFF, 32, 0},     {0xFFFF, -1, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(shift_left_16(c.value, c.n), c.result) << c.value << " << " << c.n;
}

TEST(HalvikFrame, RequestsEncodeAsOnTheLine) {
    struct Case {
        quint8 destination;
        const char* command;
        QByteArray data;
        QByteArray bytes;
    };
    const Case cases[] = {
        {3, "G100", {}, hex("03 01 00 06 47 31 30 30 06 D9")},
        {5, "X001", {}, hex("05 01 00 06 58 30 30 31 05 B4")},
        {3, "G054", {}, hex("03 01 00 06 47 30 35 34 13 FC")},
    };
    for (const Case& c : cases) {
        HalvikFrame frame{c.destination, 1, c.command, c.data};
        EXPECT_EQ(frame.lengthField(), 6);
        EXPECT_EQ(frame.encode().toHex(' '), c.bytes.toHex(' ')) << c.command;
    }
}

TEST(HalvikFrame, LengthCountsCommandDataAndCrc) {
    // Length is 4 + 3 + 2 = 9. The two address bytes and the length field itself are not counted,
    // so the frame takes 13 bytes.
    HalvikFrame frame{3, 1, "S133", QByteArray("\x01\x02\x03", 3)};
    const QByteArray bytes = frame.encode();
    ASSERT_EQ(bytes.size(), 13);
    EXPECT_EQ(frame.lengthField(), 9);
    EXPECT_EQ(bytes.mid(2, 2), hex("0009"));
    // Only command and data enter the CRC, not the addresses or the length. It is sent high byte
    // first.
    const quint16 crc = halvik_crc(QByteArray("S133\x01\x02\x03", 7));
    EXPECT_EQ(static_cast<quint8>(bytes[11]), crc >> 8);
    EXPECT_EQ(static_cast<quint8>(bytes[12]), crc & 0xFF);
}

TEST(HalvikFrame, AWholeFrameIsKnownByItsLengthAndCrc) {
    HalvikFrame reply;
    reply.destination = kHalvikMaster;
    reply.source = kHalvikModule;
    reply.command = "s581";
    reply.data = QByteArray::fromHex("0001");
    const QByteArray whole = reply.encode();
    QByteArray badCrc = whole;
    // The length still fits the size, so only the CRC comparison can reject this one.
    badCrc[badCrc.size() - 1] = static_cast<char>(badCrc.back() ^ 0x01);
    QByteArray tooShortALength = whole;
    // Byte 3 is the low byte of the length. The least valid value is 6, a command and a CRC
    // without data.
    tooShortALength[3] = 5;
    const struct {
        const char* what;
        QByteArray bytes;
        bool whole;
    } cases[] = {
        {"the frame", whole, true},
        {"a request without data", QByteArray::fromHex("050100065830303105B4"), true},
        {"one byte missing", whole.chopped(1), false},
        {"one byte behind it", whole + QByteArray(1, '\0'), false},
        {"two frames", whole + whole, false},
        {"a damaged CRC", badCrc, false},
        {"a length below the least", tooShortALength, false},
        {"nothing", QByteArray(), false},
        {"the address bytes alone", whole.first(4), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(is_whole_halvik_frame(c.bytes), c.whole) << c.what;
}

TEST(HalvikTiming, TransmissionWaitsRoundHalfEvenPlusMargin) {
    struct Case {
        int bytes;
        int request;
        int nowait;
    };
    // 10 bytes: 2.604 ms + 0.5 -> 3; 12 bytes: 3.125 + 0.5 -> 4; 107 bytes: 27.86 + 0.5 -> 28.
    // 96 bytes: exactly 25 + 0.5 goes to the even 26; 192 bytes: 50.5 to 50.
    const Case cases[] = {{10, 8, 4}, {12, 9, 5}, {107, 33, 29}, {96, 31, 27}, {192, 55, 51}};
    // A byte takes 10 bits on the line. The rounded time gets 5 ms on top for a request and 1 ms
    // for the nowait form: 96 bytes give 26, so 31 and 27. Rounding halves up would turn the 50.5
    // of 192 bytes into 51 and break the last case.
    for (const Case& c : cases) {
        EXPECT_EQ(halvik_request_wait_ms(c.bytes), c.request) << c.bytes;
        EXPECT_EQ(halvik_request_nowait_wait_ms(c.bytes), c.nowait) << c.bytes;
    }
    // The second argument selects the speed, 0 for 38400 and 1 for 57600 baud; the margin is 5 ms
    // for both.
    EXPECT_EQ(halvik_answer_wait_ms(107, 0), 33);
    // 36 bytes at 57600: 6.25 + 0.5 = 6.75 -> 7.
    EXPECT_EQ(halvik_answer_wait_ms(36, 1), 12);
    // 24 bytes at 38400: 6.25 + 0.5 = 6.75 -> 7; 48 bytes at 57600: 8.33 + 0.5 -> 9.
    EXPECT_EQ(halvik_transmit_ms(24, kHalvikBaud), 7);
    // halvik_transmit_ms returns the rounded time alone, without a margin.
    EXPECT_EQ(halvik_transmit_ms(48, kHalvikSimBaud), 9);
}

} // namespace
