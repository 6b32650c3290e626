/*
 * Runs bus tests against an in-process port and peer; startBus comes after SetUp, once the port is
 * in place.
 */
#include "support/halvik_fixture.h"

#include "common/shared.h"
#include "link/halvik_port.h"
#include "link/halvik_receiver.h"

void HalvikTest::SetUp() {
    DyroTest::SetUp();
    set_serial_port(&port);
    peer.attach(port);
    register_halvik_trace_sink(kTraceSensorModule, &sink);
    shared().bus.g_form_context = kTraceSensorModule;
    halvik_bus().timing().gap_ms = 20;
}

void HalvikTest::TearDown() {
    session.reset();
    halvik_release();
    halvik_bus().attach(nullptr);
    halvik_bus().timing() = HalvikTiming{};
    set_serial_port(nullptr);
    DyroTest::TearDown();
}

void HalvikTest::startBus(quint8 own, quint8 peerAddress, int simMode) {
    BusState& bus = shared().bus;
    bus.g_halvik_own_address = own;
    bus.g_halvik_peer_address = peerAddress;
    bus.g_halvik_sim_mode = simMode;
    // The session starts after the addresses and mode are set; clearing the written bytes last
    // leaves a test only what follows the opening.
    session.emplace();
    ASSERT_TRUE(open_halvik_port());
    port.clearWritten();
}
