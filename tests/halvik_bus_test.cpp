#include "common/shared.h"
#include "link/halvik_frame.h"
#include "link/halvik_port.h"
#include "link/halvik_receiver.h"
#include "link/halvik_session.h"
#include "support/halvik_fixture.h"

#include <QTest>
#include <bit>
#include <functional>

namespace {

const std::array<float, 16> kSensorValues{0,      50.0f, 0, 0, 0,     0,     0, 0,
                                          20.95f, 7.5f,  0, 0, 25.0f, 40.0f, 0, 0};

float rx_float(int element) {
    const auto& rx = shared().bus.g_halvik_rx_buffer;
    const int at = 4 + 4 * element;
    const quint32 bits = (quint32(rx[at]) << 24) | (quint32(rx[at + 1]) << 16) |
                         (quint32(rx[at + 2]) << 8) | rx[at + 3];
    return std::bit_cast<float>(bits);
}

// Generous: other processes may starve this one for a while.
bool waitFor(const std::function<bool()>& condition, int timeoutMs = 3000) {
    return QTest::qWaitFor(condition, timeoutMs);
}

class HalvikBusTest : public HalvikTest {
protected:
    void SetUp() override {
        HalvikTest::SetUp();
        // Well after the request's transmission wait, which discards what came
        // meanwhile as the own echo.
        peer.answer_delay_ms = 100;
        peer.setG100Values(kSensorValues);
        peer.setAnswer("S133", "s133", {});
        port.setLoopbackEcho(true); // the two-wire bus hears itself
    }

    // The program as master asks the module for its G100 block.
    void requestG100() {
        shared().bus.g_halvik_reply_ok = false;
        ASSERT_TRUE(send_halvik_request("G100", 6));
    }
    ::testing::AssertionResult replied() {
        if (waitFor([] { return shared().bus.g_halvik_reply_ok; }))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << "no acknowledgement; trace: " << sink.trace.toLatin1().toHex(' ').toStdString()
               << "; waiting: " << port.bytesWaiting() << "; peer saw " << peer.frames().size();
    }
};

TEST_F(HalvikBusTest, PortOpensForTheBusOrSaysItIsGone) {
    shared().options.g_comm_port = 4;
    port.setAvailablePorts({4});
    EXPECT_TRUE(open_halvik_port());
    EXPECT_TRUE(open_halvik_sim_port());
    const QList<QPair<int, QString>> expected{{4, "38400,N,8,1"}, {4, "57600,N,8,1"}};
    EXPECT_EQ(port.opens(), expected);
    EXPECT_EQ(port.receiveThreshold(), 1);

    port.setAvailablePorts({});
    boxes.answer(PromptAnswer::Ok);
    EXPECT_FALSE(open_halvik_port());
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text, "Serialport nicht mehr verfügbar!");
    EXPECT_EQ(boxes.shown()[0].title, "Kommunikationsfehler");
    EXPECT_EQ(boxes.shown()[0].icon, PromptIcon::Critical);
    EXPECT_FALSE(port.isOpen());

    // Without a port the line is left alone and nothing is said.
    shared().link.g_no_port = true;
    EXPECT_TRUE(open_halvik_port());
    EXPECT_EQ(port.opens().size(), 2);
    EXPECT_EQ(boxes.shown().size(), 1);
}

TEST_F(HalvikBusTest, MasterRequestIsAnsweredAndAcknowledged) {
    startBus(1, 3);
    requestG100();
    EXPECT_EQ(port.written(), hex("03 01 00 06 47 31 30 30 06 D9"));
    EXPECT_EQ(port.receiveThreshold(), 1);
    ASSERT_TRUE(replied());
    EXPECT_FLOAT_EQ(rx_float(9), 7.5f);
    EXPECT_FLOAT_EQ(rx_float(12), 25.0f);
    EXPECT_FLOAT_EQ(rx_float(13), 40.0f);
    EXPECT_TRUE(sink.trace.endsWith("\r\nCom OK"));
    EXPECT_FALSE(sink.trace.contains("G100")) << "the own echo was discarded";
    ASSERT_EQ(peer.frames().size(), 1);
    EXPECT_TRUE(peer.frames()[0].crcOk);
}

TEST_F(HalvikBusTest, AReplyThatComesDuringTheTransmissionWaitIsKept) {
    // A module that answers at once, or a program held up on a busy system
    // beyond its transmission wait: the echo and the reply are both in the
    // input when the wait ends. Only the echo goes.
    startBus(1, 3);
    peer.answer_delay_ms = 0;
    for (bool echo : {true, false}) {
        SCOPED_TRACE(echo ? "echoing line" : "line without echo");
        port.setLoopbackEcho(echo);
        sink.trace.clear();
        requestG100();
        ASSERT_TRUE(replied());
        EXPECT_FLOAT_EQ(rx_float(9), 7.5f);
        EXPECT_TRUE(sink.trace.endsWith("\r\nCom OK")) << sink.trace.toStdString();
        EXPECT_FALSE(sink.trace.contains("G100")) << "the own echo was dropped";
    }
}

TEST_F(HalvikBusTest, RequestCarriesDataFromTheByteBuffer) {
    startBus(1, 3);
    auto& buffer = shared().bus.g_byte_buffer;
    buffer[0] = 0x12;
    buffer[1] = 0x34;
    buffer[2] = 0x56;
    buffer[3] = 0x78; // beyond the length: not sent
    ASSERT_TRUE(send_halvik_request("S133", 9));
    ASSERT_EQ(peer.frames().size(), 1);
    EXPECT_EQ(peer.frames()[0].data, hex("12 34 56"));
    EXPECT_TRUE(peer.frames()[0].crcOk);
    EXPECT_TRUE(replied());

    EXPECT_FALSE(send_halvik_request("S13", 6));
    EXPECT_FALSE(send_halvik_request("S133", 5));
    EXPECT_FALSE(send_halvik_request("S133", 1025));
    EXPECT_EQ(peer.frames().size(), 1);
}

TEST_F(HalvikBusTest, AnswerInPiecesJoinsUntilTheGap) {
    startBus(1, 3);
    peer.split_pause_ms = 2;
    peer.failNext(BusFault::Split);
    requestG100();
    ASSERT_TRUE(replied());
    EXPECT_TRUE(sink.trace.startsWith(QChar(1)));
    EXPECT_TRUE(sink.trace.endsWith("\r\nCom OK"));
}

TEST_F(HalvikBusTest, PauseLongerThanTheGapMakesTwoReceiveEvents) {
    startBus(1, 3);
    peer.split_pause_ms = 150;
    peer.failNext(BusFault::Split);
    requestG100();
    ASSERT_TRUE(waitFor([this] { return sink.trace.endsWith("Error: not all data received"); }));
    EXPECT_FALSE(shared().bus.g_halvik_reply_ok);
    ASSERT_TRUE(replied());
    EXPECT_FALSE(sink.trace.startsWith(QChar(1))) << "only the second part is shown";
    EXPECT_TRUE(sink.trace.endsWith("\r\nCom OK"));
}

TEST_F(HalvikBusTest, AMastersWholeReplyIsTakenWithoutWaitingOutTheGap) {
    startBus(1, 3);
    halvik_bus().timing().gap_ms = 2000;
    requestG100();
    // The answer comes 100 ms after the request and takes 28 ms on the line.
    EXPECT_TRUE(waitFor([] { return shared().bus.g_halvik_reply_ok; }, 1500));
    EXPECT_FLOAT_EQ(rx_float(8), 20.95f);

    // A reply in two pieces is still joined: the first piece is not whole.
    shared().bus.g_halvik_reply_ok = false;
    peer.split_pause_ms = 30;
    peer.failNext(BusFault::Split);
    requestG100();
    EXPECT_TRUE(waitFor([] { return shared().bus.g_halvik_reply_ok; }, 1500));
    EXPECT_TRUE(sink.trace.endsWith("\r\nCom OK"));
}

TEST_F(HalvikBusTest, AsAModuleTheProgramAnswersOnlyAfterTheGap) {
    startBus(3, 1, 0);
    halvik_bus().timing().gap_ms = 400;
    SimBusPeer instrument(1);
    instrument.attach(port);
    instrument.sendRequest("G100");
    QTest::qWait(200);
    EXPECT_TRUE(instrument.frames().isEmpty()) << "answered before the line was quiet";
    EXPECT_TRUE(waitFor([&] { return instrument.frames().size() == 1; }));
}

TEST_F(HalvikBusTest, FaultyAnswersAreTracedAndNotAccepted) {
    struct Case {
        BusFault fault;
        QString ending;
    };
    const Case cases[] = {
        {BusFault::BadCrc, "\r\nError: CRC checksum"},
        {BusFault::WrongDestination, "\r\nError: Wrong Destination Address\r\n"},
        {BusFault::WrongSource, "\r\nError: Wrong Source Address\r\n"},
        {BusFault::OverLong, "Error: Received record to long"},
    };
    startBus(1, 3);
    for (const Case& c : cases) {
        sink.trace.clear();
        peer.failNext(c.fault);
        requestG100();
        EXPECT_TRUE(waitFor([&] { return sink.trace.endsWith(c.ending); }))
            << c.ending.toStdString();
        EXPECT_FALSE(shared().bus.g_halvik_reply_ok) << c.ending.toStdString();
    }
    // The bus is still alive afterwards.
    requestG100();
    EXPECT_TRUE(replied());
}

TEST_F(HalvikBusTest, SilentModuleLeavesTheTraceAndTheFlagAlone) {
    startBus(1, 3);
    sink.trace = "before";
    peer.failNext(BusFault::Silence);
    requestG100();
    QTest::qWait(150);
    EXPECT_FALSE(shared().bus.g_halvik_reply_ok);
    EXPECT_EQ(sink.trace, "before");
}

TEST_F(HalvikBusTest, NowaitRequestKeepsWhatArrivesAndTheThreshold) {
    startBus(1, 3);
    port.setLoopbackEcho(false);
    port.deliver("stale");
    port.setReceiveThreshold(0);
    port.deliver("stale");
    sink.trace = "old";
    bool traced = false;
    int waiting = -1;
    // Seen as the request goes out: on a busy machine the reply may be in
    // before the call returns.
    QObject::connect(&port, &SimSerialPort::wrote, &peer, [&] {
        traced = sink.trace == "Waiting for data";
        waiting = port.bytesWaiting();
    });
    ASSERT_TRUE(send_halvik_request_nowait("G100", 6));
    EXPECT_TRUE(traced);
    EXPECT_EQ(port.receiveThreshold(), 0);
    EXPECT_EQ(waiting, 0) << "input emptied before sending";
    EXPECT_EQ(port.written(), hex("03 01 00 06 47 31 30 30 06 D9"));
    // The caller sets the threshold to the reply it expects.
    port.setReceiveThreshold(107);
    EXPECT_TRUE(replied());
}

TEST_F(HalvikBusTest, NowaitRequestOnAnEchoingLineDropsTheEchoAndKeepsTheReply) {
    startBus(1, 3);
    // The echo waits below the threshold and comes in one piece with the reply.
    port.setReceiveThreshold(107);
    ASSERT_TRUE(send_halvik_request_nowait("G100", 6));
    ASSERT_TRUE(replied());
    EXPECT_FLOAT_EQ(rx_float(8), 20.95f);
    EXPECT_TRUE(sink.trace.endsWith("Com OK")) << sink.trace.toStdString();

    // Without an echo the reply alone is taken as before.
    port.setLoopbackEcho(false);
    shared().bus.g_halvik_reply_ok = false;
    ASSERT_TRUE(send_halvik_request_nowait("G100", 6));
    EXPECT_TRUE(replied());
}

TEST_F(HalvikBusTest, ShortCommandGoesOutAtOnce) {
    startBus(1, 3);
    port.setReceiveThreshold(4);
    SimBusPeer channelSwitch(kHalvikChannelSwitch);
    QObject::connect(&port, &SimSerialPort::wrote, &channelSwitch, &SimBusPeer::receive);
    ASSERT_TRUE(send_halvik_short_command("X001", kHalvikChannelSwitch));
    EXPECT_EQ(port.written(), hex("05 01 00 06 58 30 30 31 05 B4"));
    EXPECT_EQ(port.receiveThreshold(), 4);
    ASSERT_EQ(channelSwitch.frames().size(), 1);
    EXPECT_EQ(channelSwitch.frames()[0].command, "X001");
    EXPECT_TRUE(channelSwitch.frames()[0].crcOk);
}

TEST_F(HalvikBusTest, SendsWithoutAnOpenPortFailQuietly) {
    EXPECT_FALSE(send_halvik_request("G100", 6));
    EXPECT_FALSE(send_halvik_request_nowait("G100", 6));
    EXPECT_FALSE(send_halvik_short_command("X001", 5));
    EXPECT_FALSE(send_halvik_answer("g100", 3, 7, 0));
    EXPECT_TRUE(port.written().isEmpty());
}

TEST_F(HalvikBusTest, SimulatedSensorAnswersTheInstrument) {
    startBus(3, 1, 0);
    shared().bus.g_halvik_block_g100.values = kSensorValues;
    SimBusPeer instrument(1);
    instrument.attach(port);
    instrument.sendRequest("G100");
    ASSERT_TRUE(waitFor([&] { return instrument.frames().size() == 1; }));
    const SeenBusFrame answer = instrument.frames()[0];
    EXPECT_TRUE(answer.crcOk);
    EXPECT_EQ(answer.destination, 1);
    EXPECT_EQ(answer.source, 3);
    EXPECT_EQ(answer.raw.size(), 107);
    QByteArray expected = SimBusPeer::g100Data(kSensorValues);
    expected.append('\0');
    EXPECT_EQ(answer.data, expected);
    EXPECT_EQ(port.receiveThreshold(), 10);

    // The next request comes in two pieces shorter than the gap: answered once.
    instrument.split_pause_ms = 3;
    instrument.failNext(BusFault::Split);
    instrument.sendRequest("G124");
    ASSERT_TRUE(waitFor([&] { return instrument.frames().size() == 2; }));
    EXPECT_EQ(instrument.frames()[1].command, "g124");
    QTest::qWait(60);
    EXPECT_EQ(instrument.frames().size(), 2);
}

TEST_F(HalvikBusTest, PhaseModuleSimulatorAnswersAt57600) {
    shared().bus.g_halvik_own_address = 3;
    shared().bus.g_halvik_peer_address = 1;
    shared().bus.g_halvik_sim_mode = 1;
    session.emplace();
    ASSERT_TRUE(open_halvik_sim_port());
    EXPECT_EQ(port.settings(), "57600,N,8,1");
    SimBusPeer board(1);
    board.attach(port);
    // The board's requests come with a data byte (11 bytes) or without (10):
    // after each answer the receive event comes with the shorter.
    const struct {
        const char* request;
        int dataBytes;
    } requests[] = {{"G110", 1}, {"S120", 0}, {"G100", 1}, {"S134", 0}, {"G110", 0}};
    for (const auto& r : requests) {
        board.sendRequest(r.request, QByteArray(r.dataBytes, '\0'));
        ASSERT_TRUE(waitFor([&] { return !board.frames().isEmpty(); })) << r.request;
        EXPECT_EQ(board.frames().last().command, QByteArray(r.request).toLower());
        EXPECT_TRUE(board.frames().last().crcOk);
        EXPECT_EQ(port.receiveThreshold(), 10);
        board.clearFrames();
    }
}

TEST_F(HalvikBusTest, AFrameCutShortBelowTheThresholdIsTraced) {
    // Five bytes of a frame, then silence: as the module the program plays
    // after an answer, and as the master waiting for a long reply.
    const struct {
        quint8 own;
        quint8 peerAddress;
        const char* command;
        int threshold;
    } cases[] = {{3, 1, "G100", 0}, {1, 3, "g100", 107}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        startBus(c.own, c.peerAddress, 0);
        port.setLoopbackEcho(false);
        SimBusPeer other(c.peerAddress);
        other.attach(port);
        if (c.threshold) {
            port.setReceiveThreshold(c.threshold);
        } else {
            // An exchange first: the answer leaves the module's threshold.
            other.sendRequest("G124");
            ASSERT_TRUE(waitFor([&] { return other.frames().size() == 1; }));
        }
        ASSERT_GT(port.receiveThreshold(), 5);
        const QByteArray cut = SimBusPeer::frame(c.own, c.peerAddress, c.command, {}).left(5);
        other.sendRaw(cut);
        const QString expected =
            QString::fromLatin1(cut) + QStringLiteral("\r\nError: not all data received");
        EXPECT_TRUE(waitFor([&] { return sink.trace == expected; }))
            << sink.trace.toLatin1().toHex(' ').toStdString();
        EXPECT_EQ(port.bytesWaiting(), 0);
        session.reset();
        halvik_bus().attach(nullptr);
    }
}

TEST_F(HalvikBusTest, ReceivedBytesBelongToTheBusOnlyWhileItIsActive) {
    startBus(1, 3);
    port.setLoopbackEcho(false);
    port.deliver("x");
    EXPECT_EQ(port.bytesWaiting(), 0) << "the bus takes the byte";

    // Below threshold 1 the bytes stay for whoever reads them.
    port.setReceiveThreshold(0);
    port.deliver("y");
    EXPECT_EQ(port.bytesWaiting(), 1);
    port.discardInput();

    // Inactive: the receive event does nothing, even with a threshold.
    shared().bus.g_halvik_active = false;
    port.setReceiveThreshold(1);
    port.deliver("z");
    EXPECT_EQ(port.bytesWaiting(), 1);
}

TEST_F(HalvikBusTest, LastWindowClosingHandsTheLineBack) {
    startBus(1, 3);
    port.setLoopbackEcho(false);
    {
        HalvikSession second; // another bus window
        second.release();
        second.release();
        EXPECT_TRUE(shared().bus.g_halvik_active);
    }
    EXPECT_TRUE(shared().bus.g_halvik_active) << "one window is still open";
    // Half a frame is on its way when the window closes.
    port.deliver(SimBusPeer::frame(1, 3, "s133", {}).left(5));
    session.reset();
    EXPECT_FALSE(shared().bus.g_halvik_active);
    EXPECT_EQ(port.receiveThreshold(), 0);
    QTest::qWait(50);
    EXPECT_EQ(shared().bus.g_halvik_rx_count, 0) << "the dropped half does not linger";

    // The ASCII reply that follows is left for the transaction to read.
    port.deliver(":RETORE2F\r\n");
    QTest::qWait(50);
    EXPECT_EQ(port.readAll(), ":RETORE2F\r\n");

    // A new bus window starts cleanly.
    startBus(1, 3);
    requestG100();
    EXPECT_TRUE(replied());
}

} // namespace
