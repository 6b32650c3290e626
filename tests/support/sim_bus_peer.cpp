/*
 * Plays the far end of the bus: incoming bytes are cut into frames, logged, announced by frameSeen
 * and, if they are addressed to the peer, have a good CRC and match a stored answer, answered
 * after a delay. Answers, requests and raw bytes all leave through send(), where a pending fault
 * is used up by whichever transmission comes first. The delays are timers, so an event loop must
 * run.
 */
#include "support/sim_bus_peer.h"

#include "link/halvik_frame.h"
#include "support/sim_serial_port.h"

#include <QTimer>
#include <QtEndian>
#include <bit>
#include <utility>

SimBusPeer::SimBusPeer(quint8 address, QObject* parent) : QObject(parent), m_address(address) {}

void SimBusPeer::attach(SimSerialPort& port) {
    connect(&port, &SimSerialPort::wrote, this, &SimBusPeer::receive);
    connect(this, &SimBusPeer::transmit, &port, &SimSerialPort::deliver);
}

void SimBusPeer::setAnswer(const QByteArray& request, const QByteArray& answerCommand,
                           const QByteArray& data, int delayMs) {
    // A second answer for the same request replaces the first.
    m_answers.insert(request, {answerCommand, data, delayMs});
}

QByteArray SimBusPeer::g100Data(const std::array<float, 16>& values) {
    QByteArray data(96, '\0');
    // The 16 values fill bytes 0 to 63, and 1.0f goes out as 3F 80 00 00.
    for (size_t k = 0; k < values.size(); ++k)
        qToBigEndian(std::bit_cast<quint32>(values[k]), data.data() + 4 * k);
    return data;
}

void SimBusPeer::setG100Values(const std::array<float, 16>& values) {
    setAnswer("G100", "g100", g100Data(values));
}

QByteArray SimBusPeer::frame(quint8 destination, quint8 source, const QByteArray& command,
                             const QByteArray& data) {
    HalvikFrame f;
    f.destination = destination;
    f.source = source;
    f.command = command;
    f.data = data;
    return f.encode();
}

void SimBusPeer::sendRequest(const QByteArray& command, const QByteArray& data, quint8 destination,
                             quint8 source) {
    send(frame(destination, source, command, data));
}

void SimBusPeer::sendRaw(const QByteArray& bytes) {
    send(bytes);
}

void SimBusPeer::receive(const QByteArray& bytes) {
    // A chunk may hold part of a frame or several, so the rest stays here for the next call.
    m_input += bytes;
    while (m_input.size() >= 4) {
        // The length counts command, data and CRC but not the four header bytes: a command without
        // data has length 6 and takes 10 bytes on the line.
        const int length = (static_cast<quint8>(m_input[2]) << 8) | static_cast<quint8>(m_input[3]);
        if (length < kHalvikMinLength) {
            m_input.clear(); // noise: a real module waits for the next frame
            return;
        }
        if (m_input.size() < length + 4)
            return;
        const QByteArray raw = m_input.left(length + 4);
        m_input.remove(0, length + 4);
        SeenBusFrame seen;
        seen.raw = raw;
        seen.destination = static_cast<quint8>(raw[0]);
        seen.source = static_cast<quint8>(raw[1]);
        seen.command = raw.mid(4, 4);
        seen.data = raw.mid(8, length - 6);
        const quint16 received = static_cast<quint16>((static_cast<quint8>(raw[length + 2]) << 8) |
                                                      static_cast<quint8>(raw[length + 3]));
        HalvikFrame check{seen.destination, seen.source, seen.command, seen.data};
        seen.crcOk = check.crc() == received;
        // Frames for other addresses and frames with a bad CRC are logged too; handle() sorts them
        // out afterwards. A directly connected frameSeen slot can still change the answer to this
        // frame.
        m_frames.append(seen);
        emit frameSeen(seen);
        handle(seen);
    }
}

void SimBusPeer::handle(const SeenBusFrame& seen) {
    if (seen.destination != m_address || !seen.crcOk)
        return;
    const auto it = m_answers.constFind(seen.command);
    if (it == m_answers.constEnd())
        return;
    QByteArray data = it->data;
    data.append('\0'); // trailer
    // The answer is fixed now, so a later setAnswer does not change it, while a fault is picked
    // when it is sent.
    const QByteArray bytes = frame(seen.source, m_address, it->command, data);
    const int delay = it->delayMs < 0 ? answer_delay_ms : it->delayMs;
    QTimer::singleShot(delay, this, [this, bytes] { send(bytes); });
}

void SimBusPeer::send(QByteArray bytes) {
    const BusFault fault = std::exchange(m_fault, BusFault::None);
    switch (fault) {
    case BusFault::None:
        break;
    case BusFault::BadCrc:
        bytes[bytes.size() - 1] = static_cast<char>(bytes.back() ^ 0x5A);
        break;
    case BusFault::WrongDestination:
        // The CRC bytes stay as they were encoded for the original address.
        bytes[0] = static_cast<char>(bytes[0] + 1);
        break;
    case BusFault::WrongSource:
        bytes[1] = static_cast<char>(bytes[1] + 1);
        break;
    case BusFault::OverLong:
        bytes = QByteArray(1100, '\x55');
        break;
    case BusFault::Silence:
        return;
    case BusFault::Split: {
        // An odd length puts the extra byte in the second part: 11 bytes go as 5 and 6.
        const qsizetype half = bytes.size() / 2;
        const QByteArray rest = bytes.mid(half);
        emit transmit(bytes.left(half));
        QTimer::singleShot(split_pause_ms, this, [this, rest] { emit transmit(rest); });
        return;
    }
    }
    emit transmit(bytes);
}
