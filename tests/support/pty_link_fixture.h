#pragma once

#include "link/link.h"
#include "link/qt_serial_port.h"
#include "support/fixture.h"
#include "support/pty_pair.h"
#include "support/pty_peer.h"
#include "support/sim_instrument.h"

#include <memory>

// Base of the end-to-end tests of the ASCII link: the production serial port
// on a real terminal device, with the simulated instrument behind the pty
// master. The link's timing is restored afterwards.
class PtyLinkFixture : public DyroTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Maps COM `number` to the pty, opens the port on it as the current port
    // and puts the instrument on the line.
    void connect_line(int number, PtyPeer::Options options = {});
    // The windows of the production registry, for a run that opens windows by
    // their names; the registry is left empty afterwards.
    void use_production_windows();

    PtyPair pty;
    QtSerialPort port;
    SimInstrument sim;
    std::unique_ptr<PtyPeer> peer;

private:
    LinkTiming m_savedTiming;
    bool m_windows = false;
};
