#pragma once

#include "common/shared.h"
#include "link/link.h"
#include "support/fixture.h"
#include "support/sim_instrument.h"
#include "support/sim_serial_port.h"

// Base of every test that talks to the simulated instrument through the link:
// an in-process port (number 1, open at "9600,N,8,1") wired to `sim`, installed
// as serial_port(), and link().timing() scaled down so that a lost reply costs
// milliseconds. Everything is restored in TearDown.
class LinkTest : public DyroTest {
protected:
    // The scaled intervals; a full failed transaction (10 attempts of three
    // phases) takes 10 x 3 x kReplyMs.
    static constexpr int kReplyMs = 20;
    static constexpr int kCalibrationReplyMs = 40;
    static constexpr int kTwoWireReplyMs = 30;
    static constexpr int kEchoMs = 15;
    // The module windows' waits (Antwortabwarten, Pause).
    static constexpr int kAnswerWaitMs = 30;
    static constexpr int kStepPauseMs = 5;
    // The windows' own pauses (wait_ms) at this share of their length: 1000 ms
    // become 10.
    static constexpr int kWindowPausePercent = 1;

    void SetUp() override;
    void TearDown() override;

    // Two-wire line: g_two_wire_mode on, the line echoes every character the
    // program sends, and the instrument waits `turnaroundMs` before answering.
    // The turnaround must outlast the program's last character pause and echo
    // read, or the answer is discarded with the echo (as on a real line); the
    // default leaves room for a loaded machine.
    void useTwoWire(int turnaroundMs = 25);

    SimSerialPort port;
    SimInstrument sim;

private:
    LinkTiming m_savedTiming;
};

// The link's state the tests look at (the reply value, the last command, the
// attempt).
inline LinkState& ls() {
    return shared().link;
}
