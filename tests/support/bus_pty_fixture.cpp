/*
 * Points COM 3 at a pty in the stored settings before the bus uses the port, and on the way out
 * stops bridge and bus users before closing it.
 */
#include "support/bus_pty_fixture.h"

#include "common/settings.h"
#include "common/shared.h"
#include "link/serial_port.h"

void BusPtyTest::SetUp() {
    DyroTest::SetUp();
    ASSERT_TRUE(pty.isValid()) << pty.error().toStdString();
    store->save(QStringLiteral("Ports"), QStringLiteral("COM3"), pty.slavePath());
    shared().options.g_comm_port = 3;
    set_serial_port(&port);
    halvik_bus().timing().gap_ms = 20;
}

void BusPtyTest::TearDown() {
    bridge.reset();
    release_bus();
    halvik_bus().attach(nullptr);
    halvik_bus().timing() = HalvikTiming{};
    port.close();
    set_serial_port(nullptr);
    DyroTest::TearDown();
}
