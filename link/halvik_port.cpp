#include "link/halvik_port.h"

#include "common/shared.h"
#include "link/halvik_frame.h"
#include "link/halvik_receiver.h"
#include "link/halvik_trace.h"
#include "link/port_mode.h"
#include "link/serial_port.h"

#include <QEventLoop>
#include <QTimer>
#include <optional>

namespace {

bool port_gone() {
    tell_port_lost();
    return false;
}

bool open_at(int baud) {
    if (shared().link.g_no_port)
        return true;
    if (!has_serial_port())
        return port_gone();
    SerialPort& port = serial_port();
    port.close();
    bool opened = port.setPortNumber(shared().options.g_comm_port) &&
                  port.setSettings(QStringLiteral("%1,N,8,1").arg(baud));
    if (opened) {
        port.setReceiveThreshold(1); // a receive event for every arriving byte
        opened = port.open();
    }
    if (!opened)
        return port_gone();
    halvik_bus().attach(&port);
    return true;
}

bool valid_command(QByteArrayView command) {
    return command.size() == 4;
}

SerialPort* open_port() {
    if (!has_serial_port() || !serial_port().isOpen())
        return nullptr;
    return &serial_port();
}

// A request from the master to the module with length - 6 bytes of g_byte_buffer.
std::optional<QByteArray> request_frame(QByteArrayView command, int length) {
    if (!valid_command(command) || length < kHalvikMinLength || length > kHalvikMaxLength)
        return std::nullopt;
    const auto& buffer = shared().bus.g_byte_buffer;
    HalvikFrame frame;
    frame.destination = kHalvikModule;
    frame.source = kHalvikMaster;
    frame.command = command.toByteArray();
    frame.data = QByteArray(reinterpret_cast<const char*>(buffer.data()), length - 6);
    return frame.encode();
}

} // namespace

bool open_halvik_port() {
    return open_at(kHalvikBaud);
}

bool open_halvik_sim_port() {
    return open_at(kHalvikSimBaud);
}

void set_halvik_receive_threshold(int bytes) {
    if (has_serial_port())
        serial_port().setReceiveThreshold(bytes);
}

int halvik_request_wait_ms(int bytes) {
    return halvik_transmit_ms(bytes, kHalvikBaud) + 5;
}

int halvik_request_nowait_wait_ms(int bytes) {
    return halvik_transmit_ms(bytes, kHalvikBaud) + 1;
}

int halvik_answer_wait_ms(int bytes, int simMode) {
    return halvik_transmit_ms(bytes, simMode == 0 ? kHalvikBaud : kHalvikSimBaud) + 5;
}

void halvik_wait(int ms) {
    BusState& bus = shared().bus;
    bus.g_halvik_timer_expired = false;
    QEventLoop loop;
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, [&loop] {
        shared().bus.g_halvik_timer_expired = true;
        loop.quit();
    });
    timer.start(ms);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

bool halvik_wait_reply(int ms) {
    BusState& bus = shared().bus;
    bus.g_halvik_timer_expired = false;
    if (bus.g_halvik_reply_ok)
        return true;
    QEventLoop loop;
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, [&loop] {
        shared().bus.g_halvik_timer_expired = true;
        loop.quit();
    });
    QObject::connect(&halvik_bus(), &HalvikBus::frameTaken, &loop, [&loop] {
        if (shared().bus.g_halvik_reply_ok)
            loop.quit();
    });
    timer.start(ms);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    return bus.g_halvik_reply_ok;
}

bool send_halvik_request(QByteArrayView command, int length) {
    if (shared().bus.g_form_context == kTraceApplicationBoard)
        halvik_lamp(kLampRed);
    const auto frame = request_frame(command, length);
    SerialPort* port = open_port();
    if (!frame || !port)
        return false;
    port->setReceiveThreshold(0);
    port->discardInput(); // stale input
    // The own echo of the two-wire line is dropped by its bytes, not by
    // emptying the input after the transmission wait: a module that answers
    // at once, or a program held up longer than the wait on a busy system,
    // has its reply in the input by then, behind the echo.
    halvik_bus().expectEcho(*frame);
    const bool sent = port->write(*frame);
    if (sent)
        halvik_wait(halvik_request_wait_ms(static_cast<int>(frame->size())));
    if (open_port() != port)
        return false; // the port went away while we waited
    port->setReceiveThreshold(1);
    return sent;
}

bool send_halvik_request_nowait(QByteArrayView command, int length) {
    halvik_trace_set(QStringLiteral("Waiting for data"));
    halvik_lamp(kLampRed);
    const auto frame = request_frame(command, length);
    SerialPort* port = open_port();
    if (!frame || !port)
        return false;
    port->discardInput();
    halvik_bus().expectEcho(*frame);
    if (!port->write(*frame))
        return false;
    halvik_wait(halvik_request_nowait_wait_ms(static_cast<int>(frame->size())));
    return true;
}

bool send_halvik_short_command(QByteArrayView command, quint8 destination) {
    SerialPort* port = open_port();
    if (!valid_command(command) || !port)
        return false;
    HalvikFrame frame;
    frame.destination = destination;
    frame.source = kHalvikMaster;
    frame.command = command.toByteArray();
    const QByteArray bytes = frame.encode();
    // An answer straight behind the echo of a two-wire line comes in one piece
    // with it; without this it would be lost as a frame to another address.
    halvik_bus().expectEcho(bytes);
    return port->write(bytes);
}

bool send_halvik_answer(QByteArrayView command, quint8 source, int length, quint8 trailer) {
    BusState& bus = shared().bus;
    if (!valid_command(command) || length < kHalvikMinLength + 1 || length > kHalvikMaxLength)
        return false;
    HalvikFrame frame;
    frame.destination = kHalvikMaster;
    frame.source = source;
    frame.command = command.toByteArray();
    frame.data = QByteArray(reinterpret_cast<const char*>(bus.g_byte_buffer.data()), length - 7);
    frame.data.append(static_cast<char>(trailer));
    const QByteArray bytes = frame.encode();
    halvik_trace_append(kTraceNewLine + halvik_trace_chars(bytes));

    SerialPort* port = open_port();
    if (!port)
        return false;
    const int simMode = bus.g_halvik_sim_mode;
    port->setReceiveThreshold(0);
    const bool sent = port->write(bytes);
    if (sent)
        halvik_wait(halvik_answer_wait_ms(static_cast<int>(bytes.size()), simMode));
    if (open_port() != port)
        return false;
    port->discardInput();
    // The next request may come with data or without: the receive event comes
    // once its shortest form is in, and what follows belongs to it until the
    // line is quiet.
    port->setReceiveThreshold(kHalvikShortestFrame);
    return sent;
}
