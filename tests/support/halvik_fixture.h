#pragma once

#include "link/halvik_session.h"
#include "support/bytes.h"
#include "support/fixture.h"
#include "support/recording_trace_sink.h"
#include "support/sim_bus_peer.h"
#include "support/sim_serial_port.h"

#include <QByteArray>
#include <optional>

// A bus test: an in-process port on COM 1 with a simulated peer attached, a
// trace sink registered for the sensor-module window's context (10), and the
// frame gap scaled down.
class HalvikTest : public DyroTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Opens the port for the bus with a session, as a bus window does on load.
    void startBus(quint8 own, quint8 peerAddress, int simMode = 0);

    SimSerialPort port;
    SimBusPeer peer;
    RecordingTraceSink sink;
    std::optional<HalvikSession> session;
};
