/*
 * Runs the bus through a real terminal device in both roles: the program asks as master and a
 * simulated module answers, then the program plays the module and answers a simulated instrument.
 * start() sets the addresses, opens session and port and then attaches the peer to the far end.
 * Replies arrive asynchronously, so the tests wait for shared state or for the peer's log before
 * they compare bytes.
 */
#include "common/shared.h"
#include "link/halvik_frame.h"
#include "link/halvik_port.h"
#include "link/halvik_receiver.h"
#include "link/halvik_session.h"
#include "link/qt_serial_port.h"
#include "support/bus_pty_fixture.h"
#include "support/pty_pair.h"
#include "support/pty_peer.h"
#include "support/recording_trace_sink.h"
#include "support/sim_bus_peer.h"
#include "support/wait_until.h"

#include <optional>

namespace {

// The bus over the real QSerialPort path: the program opens COM 3, mapped to a
// pty whose other end carries the simulated bus peer at 38400 baud, with the
// echo of a two-wire line.
class HalvikPtyTest : public BusPtyTest {
protected:
    void SetUp() override {
        BusPtyTest::SetUp();
        // A fatal failure in the base SetUp ends only that function, so it has to be checked here
        // before going on.
        if (HasFatalFailure())
            return;
        register_halvik_trace_sink(kTraceSensorModule, &sink);
        shared().bus.g_form_context = kTraceSensorModule;
    }
    void release_bus() override { session.reset(); }

    void start(quint8 own, quint8 peerAddress, SimBusPeer& other) {
        shared().bus.g_halvik_own_address = own;
        shared().bus.g_halvik_peer_address = peerAddress;
        session.emplace();
        ASSERT_TRUE(open_halvik_port());
        bridge.emplace(pty.masterFd(), &other, PtyPeer::Options{.baud = kHalvikBaud, .echo = true});
    }

    RecordingTraceSink sink;
    std::optional<HalvikSession> session;
};

// The two values left out are zero. The others sit at scattered positions, so a block shifted by
// one value would not compare equal.
const std::array<float, 16> kValues{0, 50.0f, 0, 0, 0, 0, 0, 0, 20.95f, 8.25f, 0, 0, 25.0f, 40.0f};

TEST_F(HalvikPtyTest, MasterRequestGetsTheModulesAnswer) {
    SimBusPeer module(kHalvikModule);
    module.answer_delay_ms = 100; // after the transmission wait has dropped the echo
    module.setG100Values(kValues);
    start(kHalvikMaster, kHalvikModule, module);
    EXPECT_EQ(port.settings(), "38400,N,8,1");

    // 6 goes out as the length field: 4 bytes of command and 2 of checksum, with no data.
    ASSERT_TRUE(send_halvik_request("G100", 6));
    ASSERT_TRUE(wait_until([] { return shared().bus.g_halvik_reply_ok; }, 3000));
    ASSERT_EQ(module.frames().size(), 1);
    EXPECT_EQ(module.frames()[0].raw, QByteArray::fromHex("03 01 00 06 47 31 30 30 06 D9"));
    const auto& rx = shared().bus.g_halvik_rx_buffer;
    // Skips the 4 command bytes and takes 16 floats of 4 bytes each.
    const QByteArray data(reinterpret_cast<const char*>(rx.data()) + 4, 64);
    EXPECT_EQ(data, SimBusPeer::g100Data(kValues).left(64));
    EXPECT_TRUE(sink.trace.endsWith("\r\nCom OK"));
}

TEST_F(HalvikPtyTest, SimulatedSensorAnswersTheInstrumentsRequest) {
    SimBusPeer instrument(kHalvikMaster);
    shared().bus.g_halvik_block_g100.values = kValues;
    shared().bus.g_halvik_status_byte = 1;
    start(kHalvikModule, kHalvikMaster, instrument);

    instrument.sendRequest("G100");
    ASSERT_TRUE(wait_until([&] { return !instrument.frames().isEmpty(); }, 3000));
    ASSERT_EQ(instrument.frames().size(), 1);
    const SeenBusFrame& answer = instrument.frames()[0];
    EXPECT_TRUE(answer.crcOk);
    EXPECT_EQ(answer.source, kHalvikModule);
    EXPECT_EQ(answer.command, "g100");
    // Addresses, length, command and checksum take 10 bytes, which leaves 97 data bytes; the first
    // 96 are compared below.
    EXPECT_EQ(answer.raw.size(), 107);
    EXPECT_EQ(answer.data.left(96), SimBusPeer::g100Data(kValues));
}

} // namespace
