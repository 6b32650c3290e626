/*
 * Checks how the program, playing a module, answers requests and recognises acknowledgements, and
 * how two helpers fill the shared byte buffer. The fixture loads the shared bus state with known
 * values, hands a request frame to parse_halvik_frame and returns what the port recorded as
 * written, which the tests compare with reference frames. The simulation mode is part of that
 * state, so a test has to set it before the request is parsed. The acknowledgement test goes round
 * the parser and puts the command and CRC result into the state itself.
 */
#include "common/shared.h"
#include "link/halvik_dispatch.h"
#include "link/halvik_parser.h"
#include "support/bytes.h"
#include "support/halvik_fixture.h"

namespace {

// The program plays a module: requests come from the instrument (1) to it (3).
class HalvikDispatchTest : public HalvikTest {
protected:
    void SetUp() override {
        HalvikTest::SetUp();
        startBus(3, 1, 0);
        BusState& bus = shared().bus;
        bus.g_halvik_block_g100.values[1] = 50.0f;
        bus.g_halvik_block_g100.values[8] = 20.95f;
        bus.g_halvik_block_g100.values[12] = 25.0f;
        bus.g_halvik_block_g100.values[13] = 40.0f;
        bus.g_halvik_status_byte = 1;
        bus.g_halvik_block_sim = {1.5f, -2.25f, 3.75f, 100.0f, 0.5f, 23.5f};
        bus.g_halvik_sim_status = 7;
        // Leftovers of some earlier frame that no answer may carry.
        bus.g_byte_buffer.fill(0xAA);
    }

    // The answer the program wrote to one request, empty when none.
    QByteArray answerTo(const char* command, bool intact = true) {
        // The port collects everything written, so without this an earlier answer would be
        // returned again for a request that gets none.
        port.clearWritten();
        QByteArray frame = SimBusPeer::frame(3, 1, command, {});
        // Flipping one bit in the last CRC byte leaves addresses, length and command valid, so
        // only the CRC check can turn the request down.
        if (!intact)
            frame[frame.size() - 1] = static_cast<char>(frame.back() ^ 0x10);
        parse_halvik_frame(frame, 3, 1);
        return port.written();
    }
};

// The length 0x67 is 103: 4 command bytes, 16 floats, 32 zero bytes, a closing zero and 2 CRC
// bytes. With the 4 bytes in front that makes 107. Floats go out high byte first: 50.0 in element
// 1 becomes 42480000, 20.95 in element 8 becomes 41a7999a.
const char* const kG100Sensor =
    "01 03 00 67 67 31 30 30 00000000 42480000 00000000 00000000 00000000 00000000 00000000"
    " 00000000 41a7999a 00000000 00000000 00000000 41c80000 42200000 00000000 00000000"
    " 0000000000000000000000000000000000000000000000000000000000000000 00 27 b6";
// Same command, shorter block: six floats, the status 07 and the closing zero, so 4 + 24 + 2 + 2 =
// 32 or 0x20.
const char* const kG100Phase =
    "01 03 00 20 67 31 30 30 3fc00000 c0100000 40700000 42c80000 3f000000 41bc0000 07 00 7b 88";
// The only data byte that is not zero, at offset 52, equals the status byte 1 from SetUp. An
// unfilled byte would show up as aa.
const char* const kG124 =
    "01 03 00 57 67 31 32 34"
    " 0000000000000000000000000000000000000000000000000000000000000000" // bytes 0 to 31
    " 0000000000000000000000000000000000000000 01"                      // 32 to 52
    " 000000000000000000000000000000000000000000000000000000"           // 53 to 79
    " 00 f1 8e";
// Carries 38 characters of the identification text, and the closing zero follows where the packed
// block has its 39th character, a blank.
const char* const kG110 = "01 03 00 2d 67 31 31 30 4d4f44454c203038313520202020534e2020202020202020"
                          "2020202020302e303620302e3031 00 4a 07";

TEST_F(HalvikDispatchTest, SensorSimulationAnswersG100AndG124ByteForByte) {
    const QByteArray g100 = answerTo("G100");
    EXPECT_EQ(g100.size(), 107);
    EXPECT_EQ(spaced(g100), spaced(hex(kG100Sensor)));
    EXPECT_EQ(port.receiveThreshold(), 10);

    // After the G100 answer the buffer holds the block; G124 must not carry it.
    const QByteArray g124 = answerTo("G124");
    EXPECT_EQ(g124.size(), 91);
    EXPECT_EQ(spaced(g124), spaced(hex(kG124)));
}

TEST_F(HalvikDispatchTest, PhaseModuleAnswersItsOwnSet) {
    shared().bus.g_halvik_sim_mode = 1;
    EXPECT_EQ(spaced(answerTo("G100")), spaced(hex(kG100Phase)));
    EXPECT_EQ(port.receiveThreshold(), 10) << "the next request may come without data";
    EXPECT_EQ(spaced(answerTo("G110")), spaced(hex(kG110)));
    EXPECT_EQ(spaced(answerTo("S120")), spaced(hex("01 03 00 07 73 31 32 30 00 80 e1")));
    for (const char* ack : {"S132", "S134"}) {
        const QByteArray answer = answerTo(ack);
        ASSERT_EQ(answer.size(), 11) << ack;
        EXPECT_EQ(answer.mid(4, 4), QByteArray(ack).toLower());
    }
}

TEST_F(HalvikDispatchTest, RequestsOutsideTheirModeOrUnknownAreNotAnswered) {
    struct Case {
        int mode;
        const char* command;
    };
    // Case matters: G100 is a request, while g100 is the reply to one and must not be answered in
    // turn.
    const Case cases[] = {{0, "G110"}, {0, "S120"}, {0, "S132"}, {0, "S134"}, {1, "G124"},
                          {0, "G054"}, {0, "S053"}, {1, "G054"}, {1, "S053"}, {0, "g100"}};
    for (const Case& c : cases) {
        shared().bus.g_halvik_sim_mode = c.mode;
        shared().bus.g_halvik_reply_ok = false;
        EXPECT_TRUE(answerTo(c.command).isEmpty()) << c.mode << " " << c.command;
        EXPECT_EQ(shared().bus.g_halvik_rx_count, 0);
    }
}

TEST_F(HalvikDispatchTest, DamagedRequestIsNotAnswered) {
    for (int mode : {0, 1}) {
        shared().bus.g_halvik_sim_mode = mode;
        for (const char* command : {"G100", "G110", "G124", "S120"})
            EXPECT_TRUE(answerTo(command, false).isEmpty()) << mode << " " << command;
    }
    // The loop leaves mode 1 set, hence the 36 bytes of the phase module and not the 107 of the
    // sensor.
    EXPECT_EQ(answerTo("G100").size(), 36) << "an intact request afterwards is answered";
}

TEST_F(HalvikDispatchTest, AnswerIsTracedAfterTheRequest) {
    const QByteArray request = SimBusPeer::frame(3, 1, "G124", {});
    QByteArray text = request;
    // The parser gets its own copy, so the expected trace is built from bytes it cannot have
    // changed.
    parse_halvik_frame(text, 3, 1);
    EXPECT_EQ(sink.trace, QString::fromLatin1(request) + "\r\n" +
                              QString::fromLatin1(port.written()) + "\r\nCom OK");
}

TEST_F(HalvikDispatchTest, AcknowledgementNeedsAnIntactFrame) {
    BusState& bus = shared().bus;
    const auto dispatch = [&bus](const char* command, quint16 crc) {
        bus.g_halvik_reply_ok = false;
        std::copy_n(command, 4, bus.g_halvik_rx_buffer.begin());
        bus.g_halvik_crc = crc;
        // Any count but zero will do: it makes visible that the dispatcher resets it, also for
        // commands it does not accept.
        bus.g_halvik_rx_count = 9;
        dispatch_halvik_frame();
        EXPECT_EQ(bus.g_halvik_rx_count, 0) << command;
        return bus.g_halvik_reply_ok;
    };
    for (const char* ack : {"s133", "s581", "s582", "g053", "g054", "g100", "g517"}) {
        EXPECT_TRUE(dispatch(ack, 0)) << ack;
        EXPECT_FALSE(dispatch(ack, 0x1234)) << ack;
    }
    for (const char* other : {"S133", "s134", "g110", "x581"})
        EXPECT_FALSE(dispatch(other, 0)) << other;
}

TEST(HalvikPacking, SwapBytes32ReversesFourBytesInPlace) {
    reset_shared();
    auto& buffer = shared().bus.g_byte_buffer;
    const quint8 bytes[] = {1, 2, 3, 4, 5, 6};
    std::copy(std::begin(bytes), std::end(bytes), buffer.begin() + 10);
    swap_bytes32(11);
    EXPECT_EQ(buffer[10], 1);
    EXPECT_EQ(buffer[11], 5);
    EXPECT_EQ(buffer[12], 4);
    EXPECT_EQ(buffer[13], 3);
    EXPECT_EQ(buffer[14], 2);
    EXPECT_EQ(buffer[15], 6);
    // Outside the buffer nothing happens.
    swap_bytes32(1022);
    swap_bytes32(-1);
    // 1021 is the last valid start, as the four bytes then end at index 1024. The 9 moves from the
    // first place to the last.
    buffer[1021] = 9;
    swap_bytes32(1021);
    EXPECT_EQ(buffer[1024], 9);
}

TEST(HalvikPacking, IdentificationBlockIsBlankPadded) {
    reset_shared();
    auto& buffer = shared().bus.g_byte_buffer;
    buffer.fill('x');
    pack_identification_block();
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(buffer.data()), 40),
              QByteArray("MODEL 0815    SN             0.06 0.01 x"));
}

} // namespace
