/*
 * Feeds byte chunks straight into parse_halvik_frame and checks the returned result together with
 * what it leaves behind: the shared bus state and the text and lamp in the trace sink. The parser
 * keeps its place in a frame between calls, so a frame may be spread over several chunks. Refused
 * input is usually followed by an intact frame, which proves that the parser has started over. A
 * parse replaces the earlier trace text, so the comparisons cover the latest chunk.
 */
#include "common/shared.h"
#include "link/halvik_parser.h"
#include "support/halvik_fixture.h"

#include <memory>

namespace {

// The program as master: frames come from the module (3) to it (1).
class HalvikParserTest : public HalvikTest {
protected:
    void SetUp() override {
        HalvikTest::SetUp();
        shared().bus.g_halvik_own_address = 1;
        shared().bus.g_halvik_peer_address = 3;
    }

    // Takes the chunk by value because the parser may empty the array it is given; the caller's
    // frame stays usable for the trace comparison.
    HalvikParseResult parse(QByteArray text) { return parse_halvik_frame(text, 1, 3); }

    static QByteArray fromModule(const char* command, const QByteArray& data = {}) {
        return SimBusPeer::frame(1, 3, command, data);
    }
    // Flips the lowest bit of the last byte, which belongs to the checksum, so addresses, length
    // and command stay intact.
    static QByteArray damaged(QByteArray frame) {
        frame[frame.size() - 1] = static_cast<char>(frame.back() ^ 0x01);
        return frame;
    }
    static QString chars(const QByteArray& bytes) { return QString::fromLatin1(bytes); }
};

TEST_F(HalvikParserTest, IntactFrameIsDispatchedAndTracedComOk) {
    const QByteArray frame = fromModule("s133", QByteArray(1, '\0'));
    EXPECT_EQ(parse(frame), HalvikParseResult::ComOk);
    EXPECT_EQ(sink.trace, chars(frame) + "\r\nCom OK");
    EXPECT_TRUE(shared().bus.g_halvik_reply_ok);
    EXPECT_EQ(shared().bus.g_halvik_rx_count, 0);
    // The buffer starts at the command, without addresses and length. The explicit size of 5 keeps
    // the zero data byte in the comparison.
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(shared().bus.g_halvik_rx_buffer.data()), 5),
              QByteArray("s133\0", 5));
}

TEST_F(HalvikParserTest, DamagedFrameIsNeitherDispatchedNorAcknowledged) {
    for (const char* ack : {"s133", "s581", "s582", "g053", "g054", "g100", "g517"}) {
        shared().bus.g_halvik_reply_ok = false;
        const QByteArray frame = damaged(fromModule(ack));
        EXPECT_EQ(parse(frame), HalvikParseResult::CrcError) << ack;
        EXPECT_EQ(sink.trace, chars(frame) + "\r\nError: CRC checksum") << ack;
        EXPECT_FALSE(shared().bus.g_halvik_reply_ok) << ack;
        EXPECT_EQ(shared().bus.g_halvik_frame_complete, 0) << ack;
        // The parser starts over: the next intact frame is taken.
        EXPECT_EQ(parse(fromModule(ack)), HalvikParseResult::ComOk) << ack;
        EXPECT_TRUE(shared().bus.g_halvik_reply_ok) << ack;
    }
}

TEST_F(HalvikParserTest, FrameSplitOverTwoEventsTracesOnlyTheSecondPart) {
    const QByteArray frame = fromModule("g100", SimBusPeer::g100Data({}));
    // The frame is 106 bytes: 8 of addresses, length and command, 96 of data and 2 of checksum.
    // The cut at 40 falls in the data, so the second chunk has no header and succeeds only if the
    // parser kept its place.
    const QByteArray first = frame.left(40);
    const QByteArray second = frame.mid(40);

    EXPECT_EQ(parse(first), HalvikParseResult::Incomplete);
    EXPECT_EQ(sink.trace, chars(first) + "\r\nError: not all data received");
    EXPECT_FALSE(shared().bus.g_halvik_reply_ok);

    EXPECT_EQ(parse(second), HalvikParseResult::ComOk);
    EXPECT_EQ(sink.trace, chars(second) + "\r\nCom OK");
    EXPECT_TRUE(shared().bus.g_halvik_reply_ok);
}

TEST_F(HalvikParserTest, WrongAddressesDropTheRestBetweenTwoLineBreaks) {
    struct Case {
        QByteArray frame;
        QString trace;
        HalvikParseResult result;
    };
    // The parser stops at the first address that does not fit: destination 2 is traced alone,
    // while source 4 is traced after the accepted destination 1.
    const Case cases[] = {
        {SimBusPeer::frame(2, 3, "s133", {}),
         QString(QChar(2)) + "\r\nError: Wrong Destination Address\r\n",
         HalvikParseResult::WrongDestination},
        {SimBusPeer::frame(1, 4, "s133", {}),
         QString(QChar(1)) + QChar(4) + "\r\nError: Wrong Source Address\r\n",
         HalvikParseResult::WrongSource},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parse(c.frame), c.result);
        EXPECT_EQ(sink.trace, c.trace);
        EXPECT_FALSE(shared().bus.g_halvik_reply_ok);
        EXPECT_EQ(parse(fromModule("s133")), HalvikParseResult::ComOk);
        shared().bus.g_halvik_reply_ok = false;
    }
}

TEST_F(HalvikParserTest, ChunkOf1024BytesIsRefusedAndEmptied) {
    // Half a frame first, so the refusal must also reset the parser.
    EXPECT_EQ(parse(fromModule("g100", SimBusPeer::g100Data({})).left(20)),
              HalvikParseResult::Incomplete);
    QByteArray text(1024, 'x');
    EXPECT_EQ(parse_halvik_frame(text, 1, 3), HalvikParseResult::TooLong);
    EXPECT_TRUE(text.isEmpty());
    EXPECT_EQ(sink.trace, "Error: Received record to long");
    EXPECT_EQ(parse(fromModule("s133")), HalvikParseResult::ComOk);
}

TEST_F(HalvikParserTest, FrameOf1023BytesInOneChunkIsTaken) {
    // 1013 data bytes and 10 bytes of addresses, length, command and checksum make 1023, one below
    // the refused chunk size.
    const QByteArray frame = fromModule("g517", QByteArray(1013, '\x11'));
    ASSERT_EQ(frame.size(), 1023);
    EXPECT_EQ(parse(frame), HalvikParseResult::ComOk);
    EXPECT_TRUE(shared().bus.g_halvik_reply_ok);
}

TEST_F(HalvikParserTest, LengthFieldOutsideTheBufferResetsWithATrace) {
    // The length counts command, data and checksum, so 6 is the smallest possible value and 0x0005
    // falls just short; 0x0401 is one more than the 1024 that LongestFrameArrivesInTwoChunks gets
    // accepted.
    for (quint16 length : {0x0000, 0x0005, 0x0401, 0x0800, 0xFFFF}) {
        QByteArray bytes = hex("01 03");
        bytes.append(static_cast<char>(length >> 8));
        bytes.append(static_cast<char>(length & 0xFF));
        bytes.append("s133");
        EXPECT_EQ(parse(bytes), HalvikParseResult::BadLength) << length;
        // Four bytes are traced because the verdict falls as soon as the length is known; the
        // command behind it is discarded.
        EXPECT_EQ(sink.trace, chars(bytes.left(4)) + "\r\nError: Invalid record length\r\n")
            << length;
        // The bus is not left dead: the next frame is taken.
        EXPECT_EQ(parse(fromModule("s133")), HalvikParseResult::ComOk) << length;
    }
}

TEST_F(HalvikParserTest, LongestFrameArrivesInTwoChunks) {
    // 1018 data bytes plus 4 of command and 2 of checksum give the length 1024, sent as 04 00 with
    // the high byte first. The whole frame is 1028 bytes, too many for one chunk, hence the split
    // at 1000.
    const QByteArray frame = fromModule("g517", QByteArray(1018, '\x22'));
    ASSERT_EQ(frame.mid(2, 2), hex("04 00"));
    EXPECT_EQ(parse(frame.left(1000)), HalvikParseResult::Incomplete);
    EXPECT_EQ(parse(frame.mid(1000)), HalvikParseResult::ComOk);
    // The data starts at index 4, so its last byte is at 4 + 1018 - 1 = 1021.
    EXPECT_EQ(shared().bus.g_halvik_rx_buffer[1021], 0x22);
}

TEST_F(HalvikParserTest, BytesAfterACompleteFrameAreDropped) {
    const QByteArray first = fromModule("g053");
    EXPECT_EQ(parse(first + fromModule("s133")), HalvikParseResult::ComOk);
    EXPECT_EQ(sink.trace, chars(first) + "\r\nCom OK");
    EXPECT_EQ(shared().bus.g_halvik_rx_count, 0);
}

TEST_F(HalvikParserTest, ApplicationBoardLampFollowsTheResult) {
    RecordingTraceSink board;
    register_halvik_trace_sink(kTraceApplicationBoard, &board);
    shared().bus.g_form_context = kTraceApplicationBoard;

    parse(fromModule("g100", SimBusPeer::g100Data({})));
    parse(damaged(fromModule("g100")));
    parse(fromModule("g100").left(7));
    ASSERT_EQ(board.lamps.size(), 3);
    EXPECT_EQ(board.lamps[0], kLampGreen);
    EXPECT_EQ(board.lamps[1], kLampRed);
    EXPECT_EQ(board.lamps[2], kLampRed);
    EXPECT_TRUE(sink.trace.isEmpty()) << "only the selected window is written";
    EXPECT_TRUE(sink.lamps.isEmpty());
}

TEST_F(HalvikParserTest, ClosedOrUnselectedWindowIsLeftAlone) {
    auto window = std::make_unique<RecordingTraceSink>();
    register_halvik_trace_sink(kTraceBootloader, window.get());
    shared().bus.g_form_context = kTraceBootloader;
    parse(fromModule("s133"));
    EXPECT_TRUE(window->trace.endsWith("Com OK"));

    window.reset(); // the window closed
    // The context still selects the bootloader window, so the parser must find no registration
    // left that points at the destroyed sink.
    EXPECT_EQ(parse(fromModule("s133")), HalvikParseResult::ComOk);

    shared().bus.g_form_context = 0;
    parse(fromModule("s133"));
    EXPECT_TRUE(sink.trace.isEmpty());
}

} // namespace
