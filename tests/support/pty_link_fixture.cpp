/*
 * Puts the production port and the simulated instrument at the two ends of a pseudo-terminal.
 * SetUp checks the pty and saves the link's timing before connect_line changes it; TearDown stops
 * the peer, then restores the timing and takes the port out of use before closing it.
 */
#include "support/pty_link_fixture.h"

#include "common/shared.h"
#include "common/window_registry.h"

void PtyLinkFixture::SetUp() {
    DyroTest::SetUp();
    ASSERT_TRUE(pty.isValid()) << pty.error().toStdString();
    m_savedTiming = link().timing();
}

void PtyLinkFixture::TearDown() {
    if (m_windows)
        window_registry().clear();
    peer.reset();
    link().timing() = m_savedTiming;
    set_serial_port(nullptr);
    port.close();
    DyroTest::TearDown();
}

void PtyLinkFixture::connect_line(int number, PtyPeer::Options options) {
    // Stored before the port opens, since number 3, for instance, must lead from COM3 to the pty's
    // slave path by then.
    store->save(QStringLiteral("Ports"), QStringLiteral("COM") + QString::number(number),
                pty.slavePath());
    shared().options.g_comm_port = number;
    ASSERT_TRUE(port.setPortNumber(number));
    ASSERT_TRUE(port.open()) << port.errorString().toStdString();
    set_serial_port(&port);
    // A line paced at a speed has its wire time; an unpaced one has none.
    link().timing().request_wire_percent = options.baud > 0 ? LinkTiming{}.request_wire_percent : 0;
    peer = std::make_unique<PtyPeer>(pty.masterFd(), &sim, options);
}

void PtyLinkFixture::use_production_windows() {
    window_registry().clear();
    register_production_windows(window_registry());
    m_windows = true;
}
