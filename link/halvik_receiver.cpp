#include "link/halvik_receiver.h"

#include "common/shared.h"
#include "link/halvik_frame.h"
#include "link/halvik_parser.h"
#include "link/serial_port.h"

#include <utility>

HalvikBus::HalvikBus() {
    m_gap.setSingleShot(true);
    m_gap.setTimerType(Qt::PreciseTimer);
    connect(&m_gap, &QTimer::timeout, this, &HalvikBus::onGap);
    m_quiet.setSingleShot(true);
    m_quiet.setTimerType(Qt::PreciseTimer);
    connect(&m_quiet, &QTimer::timeout, this, &HalvikBus::onQuiet);
}

void HalvikBus::attach(SerialPort* port) {
    if (m_port == port && m_receivedConnection)
        return;
    disconnect(m_receivedConnection);
    disconnect(m_arrivalConnection);
    stopCollecting();
    m_port = port;
    if (!port)
        return;
    m_receivedConnection = connect(port, &SerialPort::received, this, &HalvikBus::onReceived);
    m_arrivalConnection =
        connect(port, &SerialPort::bytesArrived, this, &HalvikBus::onBytesArrived);
}

void HalvikBus::stopCollecting() {
    m_gap.stop();
    m_quiet.stop();
    m_pending.clear();
}

bool HalvikBus::owned() const {
    return m_port && shared().bus.g_halvik_active && m_port->receiveThreshold() >= 1;
}

void HalvikBus::take() {
    m_quiet.stop();
    m_pending += m_port->readAll();
    if (holdsWholeReply()) {
        m_gap.stop();
        handOver();
        return;
    }
    m_gap.start(m_timing.gap_ms);
}

bool HalvikBus::holdsWholeReply() const {
    // As a module the program keeps answering after the gap, as the boards
    // it stands in for expect; only the master's own waits are shortened.
    if (shared().bus.g_halvik_own_address != kHalvikMaster)
        return false;
    QByteArrayView reply(m_pending);
    if (!m_echo.isEmpty() && m_pending.startsWith(m_echo))
        reply = reply.sliced(m_echo.size());
    return !reply.isEmpty() && is_whole_halvik_frame(reply);
}

void HalvikBus::onReceived() {
    if (owned())
        take();
}

void HalvikBus::onBytesArrived() {
    if (!owned())
        return;
    // Once a frame has begun, every byte until the gap belongs to it, whatever
    // the threshold asks for the first event.
    if (collecting())
        take();
    else if (m_port->bytesWaiting() > 0)
        m_quiet.start(m_timing.gap_ms);
}

void HalvikBus::onQuiet() {
    // The receive event did not come: the bytes stopped short of the
    // threshold. They are a chunk all the same.
    if (owned() && !collecting() && m_port->bytesWaiting() > 0)
        take();
}

void HalvikBus::onGap() {
    if (owned() && m_port->bytesWaiting() > 0) {
        take();
        return;
    }
    handOver();
}

void HalvikBus::handOver() {
    QByteArray text;
    text.swap(m_pending);
    const QByteArray echo = std::exchange(m_echo, {});
    if (!echo.isEmpty() && text.startsWith(echo))
        text.remove(0, echo.size());
    if (text.isEmpty() || !shared().bus.g_halvik_active)
        return;
    const BusState& bus = shared().bus;
    parse_halvik_frame(text, bus.g_halvik_own_address, bus.g_halvik_peer_address);
    emit frameTaken();
}

HalvikBus& halvik_bus() {
    static HalvikBus bus;
    return bus;
}
