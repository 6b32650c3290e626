#pragma once

#include <QString>

// Port preparation of the windows that need the line at a speed of their own.
// Neither routine steps the port number: they use g_comm_port as it stands.

inline const QString kSettings9600 = QStringLiteral("9600,N,8,1");
inline const QString kSettings19200 = QStringLiteral("19200,N,8,1");

// Closes the port and opens it again on g_comm_port with `settings`. A bus
// that owns the line lets go of it first, or it would take the replies; the
// sending mode (two-wire or not) stays as it is. True when the port is open
// afterwards. While g_no_port is set nothing happens and the result is true:
// the program works without a port.
bool reopen_port(const QString& settings);

// reopen_port under the hourglass; a port that will not open is told with
// tell_port_lost().
bool reopen_port_or_tell(const QString& settings);

// The one box for a port that is gone or will not open again:
// "Serialport nicht mehr verfügbar!" / "Kommunikationsfehler".
void tell_port_lost();

// The plain instrument items talk to a 9600-baud four-wire instrument, whatever
// window used the line before: two-wire mode is cleared, a bus left active lets
// go of the line, and the port is reopened at "9600,N,8,1" when it is closed or
// at another speed. Nothing happens while g_no_port is set. False when the port
// could not be opened.
bool ensure_port_9600_four_wire();

// The port lent to another master on the same line (the Modbus window's own):
// closed while the loan lasts, a bus letting go of the line first, and opened
// again as it was (number and settings) when the loan ends, if it was open.
// Nothing happens while g_no_port is set or there is no port.
class PortLoan {
public:
    PortLoan();
    ~PortLoan();
    PortLoan(const PortLoan&) = delete;
    PortLoan& operator=(const PortLoan&) = delete;

    // False when the port would not close.
    bool closed() const { return m_closed; }

private:
    bool m_closed = true;
    bool m_reopen = false;
};
