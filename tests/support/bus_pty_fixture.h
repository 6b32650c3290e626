#pragma once

#include "link/halvik_receiver.h"
#include "link/qt_serial_port.h"
#include "support/fixture.h"
#include "support/pty_pair.h"
#include "support/pty_peer.h"

#include <optional>

// Base of the bus tests over the real serial port path: the program's COM 3
// is a pty, `bridge` carries the simulated peer at the other end, and the
// frame gap is shortened. A test lets go of what uses the bus in
// release_bus(), before the port closes.
class BusPtyTest : public DyroTest {
protected:
    void SetUp() override;
    void TearDown() override;
    virtual void release_bus() {}

    PtyPair pty;
    QtSerialPort port;
    std::optional<PtyPeer> bridge;
};
