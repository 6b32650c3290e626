#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <array>

class SimSerialPort;

// One frame the peer saw on the line.
struct SeenBusFrame {
    quint8 destination = 0;
    quint8 source = 0;
    QByteArray command;
    QByteArray data; // an answer's trailer byte included
    bool crcOk = false;
    QByteArray raw;
};

// What the peer does to its next transmission.
enum class BusFault {
    None,
    BadCrc,           // the last CRC byte is flipped
    Split,            // sent in two parts, split_pause_ms apart
    WrongDestination, // the destination byte is off by one
    WrongSource,      // the source byte is off by one
    OverLong,         // 1100 bytes of noise instead of the frame
    Silence,          // nothing at all
};

// The other end of the bus: a module answering the program's requests (the
// oxygen sensor or application board at 3), the oxygen channel switch at 5
// (which only listens), or the instrument that sends requests to the program
// when the program plays a module. Transport-agnostic: feed it what the program
// wrote through receive(), put what it emits through `transmit` on the line.
class SimBusPeer : public QObject {
    Q_OBJECT
public:
    explicit SimBusPeer(quint8 address = 3, QObject* parent = nullptr);

    // Wires the peer to an in-process port: the program's writes come in, the
    // peer's bytes are delivered to the program.
    void attach(SimSerialPort& port);

    quint8 address() const { return m_address; }
    void setAddress(quint8 address) { m_address = address; }

    // Answers `request` with `answerCommand`, `data` and the trailer byte 0,
    // after `delayMs` (answer_delay_ms when negative).
    void setAnswer(const QByteArray& request, const QByteArray& answerCommand,
                   const QByteArray& data, int delayMs = -1);
    // "G100" answered with the 16 values, most significant byte first, then
    // zeros up to 96 bytes (as the sensors send them).
    void setG100Values(const std::array<float, 16>& values);

    // Sends a request to the program, as the instrument does when the program
    // plays its module.
    void sendRequest(const QByteArray& command, const QByteArray& data = {}, quint8 destination = 3,
                     quint8 source = 1);
    // Sends raw bytes (a hand-made or damaged frame).
    void sendRaw(const QByteArray& bytes);

    // Applies to the next transmission only.
    void failNext(BusFault fault) { m_fault = fault; }

    int answer_delay_ms = 15; // after the request ends; the program discards its echo first
    int split_pause_ms = 2;   // between the two parts of a split transmission

    const QList<SeenBusFrame>& frames() const { return m_frames; }
    void clearFrames() { m_frames.clear(); }

    // The 16 values of a "g100" answer's data, as the frame carries them.
    static QByteArray g100Data(const std::array<float, 16>& values);
    // Encodes a frame (for tests that build expected bytes).
    static QByteArray frame(quint8 destination, quint8 source, const QByteArray& command,
                            const QByteArray& data);

public slots:
    void receive(const QByteArray& bytes);

signals:
    void transmit(const QByteArray& bytes);
    void frameSeen(const SeenBusFrame& frame);

private:
    void handle(const SeenBusFrame& frame);
    void send(QByteArray bytes);

    quint8 m_address;
    QByteArray m_input;
    QList<SeenBusFrame> m_frames;
    struct Answer {
        QByteArray command;
        QByteArray data;
        int delayMs = -1;
    };
    QHash<QByteArray, Answer> m_answers;
    BusFault m_fault = BusFault::None;
};
