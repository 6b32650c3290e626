/*
 * Keeps a shared count of open sessions; the release that brings it to zero gives the line back
 * through halvik_release.
 */
#include "link/halvik_session.h"

#include "common/shared.h"
#include "link/halvik_parser.h"
#include "link/halvik_receiver.h"
#include "link/serial_port.h"

HalvikSession::HalvikSession() {
    BusState& bus = shared().bus;
    ++bus.g_halvik_sessions;
    bus.g_halvik_active = true;
    if (has_serial_port())
        halvik_bus().attach(&serial_port());
}

HalvikSession::~HalvikSession() {
    release();
}

void HalvikSession::release() {
    if (!m_active)
        return;
    m_active = false;
    BusState& bus = shared().bus;
    // halvik_release zeroes the count even while sessions exist, so one released later must not
    // push it below zero.
    if (bus.g_halvik_sessions > 0)
        --bus.g_halvik_sessions;
    if (bus.g_halvik_sessions == 0)
        halvik_release();
}

void halvik_release() {
    BusState& bus = shared().bus;
    bus.g_halvik_sessions = 0;
    bus.g_halvik_active = false;
    bus.g_halvik_frame_complete = 0;
    reset_halvik_parser();
    halvik_bus().stopCollecting();
    if (has_serial_port())
        serial_port().setReceiveThreshold(0);
}
