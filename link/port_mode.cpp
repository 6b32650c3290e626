/*
 * Closes, sets up and reopens the serial port, releasing an active bus first. Both
 * ensure_port_9600_four_wire() and reopen_port_or_tell() go through reopen_port(), while PortLoan
 * closes the port on construction and reopens it on destruction without touching number or
 * settings.
 */
#include "link/port_mode.h"

#include "common/prompts.h"
#include "common/shared.h"
#include "common/wait_cursor.h"
#include "link/halvik_session.h"
#include "link/serial_port.h"

bool reopen_port(const QString& settings) {
    if (shared().link.g_no_port)
        return true;
    if (shared().bus.g_halvik_active)
        halvik_release();
    SerialPort& port = serial_port();
    if (port.isOpen())
        port.close();
    port.setPortNumber(shared().options.g_comm_port);
    port.setSettings(settings);
    port.open();
    return port.isOpen();
}

bool ensure_port_9600_four_wire() {
    if (shared().link.g_no_port)
        return true;
    // Cleared before the check below, so a port that already fits still leaves two-wire mode.
    shared().link.g_two_wire_mode = false;
    if (shared().bus.g_halvik_active)
        halvik_release(); // the bus would take the instrument's reply
    const SerialPort& port = serial_port();
    if (port.isOpen() && port.settings() == kSettings9600 &&
        port.portNumber() == shared().options.g_comm_port)
        return true;
    return reopen_port(kSettings9600);
}

bool reopen_port_or_tell(const QString& settings) {
    bool reopened = false;
    {
        // The inner scope ends the wait cursor before the message box appears.
        WaitCursor hourglass;
        reopened = reopen_port(settings);
    }
    if (!reopened)
        tell_port_lost();
    return reopened;
}

void tell_port_lost() {
    prompts().message(QStringLiteral("Serialport nicht mehr verfügbar!"),
                      QStringLiteral("Kommunikationsfehler"), PromptIcon::Critical);
}

PortLoan::PortLoan() {
    if (shared().link.g_no_port || !has_serial_port())
        return;
    if (shared().bus.g_halvik_active)
        halvik_release();
    SerialPort& port = serial_port();
    m_reopen = port.isOpen();
    if (m_reopen)
        port.close();
    // A port that was already closed also gives true here, but m_reopen stays false, so the
    // destructor leaves it closed.
    m_closed = !port.isOpen();
}

PortLoan::~PortLoan() {
    if (!m_reopen || !has_serial_port())
        return;
    SerialPort& port = serial_port();
    // A port opened again during the loan is left as it is.
    if (!port.isOpen())
        port.open();
}
