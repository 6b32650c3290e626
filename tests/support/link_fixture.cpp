/*
 * Puts a simulated instrument behind the global link for each test. TearDown restores the timing
 * and clears the port before the base class tears down.
 */
#include "support/link_fixture.h"

#include "common/shared.h"

void LinkTest::SetUp() {
    DyroTest::SetUp();
    connect_instrument(port, sim);
    set_serial_port(&port);
    ASSERT_TRUE(port.open());

    // Copied first, because the assignments below go through a reference to the link's own timing.
    m_savedTiming = link().timing();
    LinkTiming& t = link().timing();
    t.reply_ms = kReplyMs;
    t.calibration_reply_ms = kCalibrationReplyMs;
    t.two_wire_reply_ms = kTwoWireReplyMs;
    t.two_wire_start_pause_ms = 1;
    t.two_wire_char_pause_ms = 1;
    t.echo_ms = kEchoMs;
    t.answer_wait_ms = kAnswerWaitMs;
    t.step_pause_ms = kStepPauseMs;
    t.window_pause_percent = kWindowPausePercent;
}

void LinkTest::TearDown() {
    link().timing() = m_savedTiming;
    set_serial_port(nullptr);
    DyroTest::TearDown();
}

void LinkTest::useTwoWire(int turnaroundMs) {
    shared().link.g_two_wire_mode = true;
    port.setLoopbackEcho(true);
    sim.setReplyDelay(turnaroundMs);
}
