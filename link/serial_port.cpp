/*
 * Holds the program's one port as a plain pointer and raises the emulated receive event from the
 * count of waiting bytes.
 */
#include "link/serial_port.h"

#include <QtGlobal>

namespace {
SerialPort* g_port = nullptr;
}

SerialPort& serial_port() {
    Q_ASSERT(g_port);
    return *g_port;
}

void set_serial_port(SerialPort* port) {
    g_port = port;
}

bool has_serial_port() {
    return g_port != nullptr;
}

void SerialPort::setReceiveThreshold(int n) {
    m_threshold = n < 0 ? 0 : n;
    // Bytes already waiting may bring no further arrival: with 8 waiting, a threshold of 6 fires
    // at once.
    if (m_threshold > 0 && bytesWaiting() >= m_threshold)
        emit received();
}

void SerialPort::notifyArrival() {
    emit bytesArrived();
    if (m_threshold > 0 && bytesWaiting() >= m_threshold)
        emit received();
}
