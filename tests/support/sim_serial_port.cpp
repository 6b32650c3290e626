/*
 * Keeps a serial line in memory: write() logs what the program sends and passes it on through
 * `wrote`, while deliver() fills one input buffer that readAll() empties. Port number and settings
 * are taken first, then open() checks the number against the available set and logs both. Refused
 * calls set an error string and return false.
 */
#include "support/sim_serial_port.h"

#include <QRegularExpression>
#include <QTimer>

SimSerialPort::SimSerialPort(QObject* parent) : SerialPort(parent) {}

void SimSerialPort::setPortAvailable(int number, bool available) {
    if (available)
        m_available.insert(number);
    else
        m_available.remove(number);
}

bool SimSerialPort::setPortNumber(int number) {
    if (m_open) {
        setErrorString(QStringLiteral("Port already open"));
        return false;
    }
    m_number = number;
    return true;
}

bool SimSerialPort::setSettings(const QString& settings) {
    // Anchored at both ends and case-sensitive: "9600,N,8,1" passes, "9600,n,8,1" is refused and
    // the old settings stay.
    static const QRegularExpression form(QStringLiteral("^\\d+,[NEOMS],[5678],(1|1\\.5|2)$"));
    if (!form.match(settings).hasMatch()) {
        setErrorString(QStringLiteral("Invalid settings"));
        return false;
    }
    m_settings = settings;
    return true;
}

QString SimSerialPort::device(int number) const {
    if (const auto it = m_devices.constFind(number); it != m_devices.constEnd())
        return *it;
    return m_available.contains(number) ? QStringLiteral("/dev/ttySIM%1").arg(number) : QString();
}

bool SimSerialPort::open() {
    if (m_open) {
        setErrorString(QStringLiteral("Port already open"));
        return false;
    }
    if (!m_available.contains(m_number)) {
        setErrorString(QStringLiteral("No such port"));
        return false;
    }
    m_open = true;
    m_input.clear();
    m_opens.append({m_number, m_settings});
    return true;
}

void SimSerialPort::close() {
    m_open = false;
    m_input.clear();
}

bool SimSerialPort::write(const QByteArray& bytes) {
    if (!m_open) {
        setErrorString(QStringLiteral("Port not open"));
        return false;
    }
    m_written += bytes;
    // The lambda holds its own copy of the bytes; if the port is closed by the time the timer
    // fires, deliver() drops the echo.
    if (m_echo) {
        // The echo comes back from the line, never inside the write itself.
        QTimer::singleShot(0, this, [this, bytes] { deliver(bytes); });
    }
    emit wrote(bytes);
    return true;
}

void SimSerialPort::deliver(const QByteArray& bytes) {
    if (!m_open || bytes.isEmpty())
        return;
    m_input += bytes;
    notifyArrival();
}

QByteArray SimSerialPort::readAll() {
    QByteArray out;
    // Swapping leaves m_input empty, so no byte is handed out twice.
    out.swap(m_input);
    return out;
}
