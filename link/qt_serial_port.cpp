#include "link/qt_serial_port.h"

#include "link/port_device.h"
#include "link/qt_line_settings.h"

#ifdef Q_OS_UNIX
#include <poll.h>
#endif
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

// Every close of the port frees its read buffer and every open takes a new
// one. Where that leaves more than the C library's trim threshold (128 KiB)
// free at the top of the heap, the library hands it back to the system and
// takes it again at the next open, each time with a TLB shoot-down on every
// core: the bus reopens the port before every page it flashes. A higher
// threshold keeps such memory in the process.
void keep_freed_heap_top() {
#ifdef __GLIBC__
    static const bool kept = [] {
        constexpr int kTrimThreshold = 16 * 1024 * 1024;
        return ::mallopt(M_TRIM_THRESHOLD, kTrimThreshold) == 1;
    }();
    (void)kept;
#endif
}

// Whether an error means the device went away (adapter unplugged, line hung
// up). On Unix such a terminal reads as end of file, which QSerialPort reports
// as a read error again on every turn of the event loop; it is told apart from
// a passing read error by the hang-up the descriptor shows.
bool device_gone(const QSerialPort& port, QSerialPort::SerialPortError error) {
    if (error == QSerialPort::ResourceError)
        return true;
#ifdef Q_OS_UNIX
    if (error != QSerialPort::ReadError)
        return false;
    pollfd p{port.handle(), POLLIN, 0};
    return ::poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL));
#else
    return false;
#endif
}

} // namespace

QtSerialPort::QtSerialPort(QObject* parent) : SerialPort(parent) {
    keep_freed_heap_top();
    connect(&m_port, &QSerialPort::readyRead, this, [this] { notifyArrival(); });
    connect(&m_port, &QSerialPort::errorOccurred, this, &QtSerialPort::onError);
}

QtSerialPort::~QtSerialPort() {
    // Disconnect first: closing must not call back into a half-destroyed port.
    m_port.disconnect(this);
    if (m_port.isOpen())
        m_port.close();
}

bool QtSerialPort::setPortNumber(int number) {
    if (isOpen()) {
        setErrorString(QStringLiteral("Port already open"));
        return false;
    }
    m_number = number;
    return true;
}

bool QtSerialPort::setSettings(const QString& text) {
    const std::optional<LineSettings> line = parse_line_settings(text);
    if (!line) {
        setErrorString(QStringLiteral("Invalid settings: %1").arg(text));
        return false;
    }
    if (isOpen() && !apply(*line)) {
        const QString why = m_port.errorString();
        apply(m_line); // the line keeps working with what it had
        setErrorString(QStringLiteral("Settings %1 not supported: %2").arg(text, why));
        return false;
    }
    m_line = *line;
    m_settingsText = text;
    return true;
}

bool QtSerialPort::apply(const LineSettings& line) {
    return m_port.setBaudRate(line.baud) &&
           m_port.setDataBits(static_cast<QSerialPort::DataBits>(line.dataBits)) &&
           m_port.setParity(to_qt(line.parity)) && m_port.setStopBits(to_qt(line.stopBits)) &&
           m_port.setFlowControl(QSerialPort::NoFlowControl);
}

QString QtSerialPort::device(int number) const {
    return resolve_port_device(number, nullptr);
}

bool QtSerialPort::open() {
    if (isOpen()) {
        setErrorString(QStringLiteral("Port already open"));
        return false;
    }
    QString error;
    const QString device = resolve_port_device(m_number, &error);
    if (device.isEmpty()) {
        setErrorString(error);
        return false;
    }
    m_device = device;
#ifdef Q_OS_WIN
    constexpr bool windows = true;
#else
    constexpr bool windows = false;
#endif
    m_port.setPortName(port_open_name(device, windows));
    // Settings given to a closed QSerialPort are applied by open() itself; a
    // failure there (unsupported rate or format) makes the open fail.
    apply(m_line);
    if (!m_port.open(QIODevice::ReadWrite)) {
        setErrorString(QStringLiteral("%1: %2").arg(device, m_port.errorString()));
        m_port.clearError();
        return false;
    }
    if (!apply(m_line)) {
        setErrorString(QStringLiteral("%1: %2").arg(device, m_port.errorString()));
        m_port.close();
        m_port.clearError();
        return false;
    }
    m_port.clear(QSerialPort::AllDirections);
    ++m_session;
    return true;
}

void QtSerialPort::close() {
    if (m_port.isOpen())
        m_port.close();
    m_port.clearError();
}

int QtSerialPort::bytesWaiting() const {
    return isOpen() ? static_cast<int>(m_port.bytesAvailable()) : 0;
}

int QtSerialPort::bytesToWrite() const {
    return isOpen() ? static_cast<int>(m_port.bytesToWrite()) : 0;
}

void QtSerialPort::discardInput() {
    if (!isOpen())
        return;
    m_port.skip(m_port.bytesAvailable()); // what QSerialPort already buffered
    m_port.clear(QSerialPort::Input);     // and what the driver still holds
}

bool QtSerialPort::write(const QByteArray& bytes) {
    if (!isOpen()) {
        setErrorString(QStringLiteral("Port not open"));
        return false;
    }
    if (m_port.write(bytes) != bytes.size()) {
        setErrorString(m_port.errorString());
        return false;
    }
    // Hand the bytes to the driver now rather than on the next event-loop
    // turn: a transaction starts its reply timer right after writing.
    m_port.flush();
    return true;
}

QByteArray QtSerialPort::readAll() {
    // QIODevice::readAll() sizes its result by the port's 32 KiB read chunk
    // and shrinks it afterwards. A transaction reads on every arriving byte,
    // and each such large block taken from and returned to the heap top
    // costs a heap trim with a TLB shoot-down on every core: the exact count
    // avoids it.
    return isOpen() ? m_port.read(m_port.bytesAvailable()) : QByteArray();
}

void QtSerialPort::onError(QSerialPort::SerialPortError error) {
    if (error == QSerialPort::NoError)
        return;
    setErrorString(m_port.errorString());
    if (!m_port.isOpen() || !device_gone(m_port, error))
        return;
    // The device is gone. Close later, outside QSerialPort's own notifier
    // call, so the port never deletes its notifier while that is running; a
    // port reopened meanwhile is left alone.
    const quint64 session = m_session;
    QMetaObject::invokeMethod(
        this,
        [this, session] {
            if (session == m_session && m_port.isOpen())
                m_port.close();
        },
        Qt::QueuedConnection);
}
