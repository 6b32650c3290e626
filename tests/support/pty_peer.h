#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QThread>
#include <atomic>
#include <deque>
#include <memory>

class QSocketNotifier;

// Moves bytes between a pty master and a simulated peer: what the program
// writes on the slave side goes to the peer, what the peer transmits goes to
// the program. Lives in the thread that runs the peer.
class PtyBridge : public QObject {
    Q_OBJECT
public:
    // byteNs 0: no pacing. echo: the program's bytes come back to it as they
    // go out on the line (a two-wire line).
    PtyBridge(int masterFd, qint64 byteNs, bool echo);
    ~PtyBridge() override;

    void start();    // in the bridge's thread
    void shutdown(); // in the bridge's thread; stops every notifier
    void toProgram(const QByteArray& bytes);

    std::atomic<quint64> fromProgramCount{0};
    std::atomic<quint64> toProgramCount{0};
    // The paced line's own account (see PtyPeer's accessors).
    std::atomic<qint64> lateNs{0};
    std::atomic<qint64> programGapNs{0};
    std::atomic<quint64> answers{0};

signals:
    void fromProgram(const QByteArray& bytes);

private:
    struct Timed {
        qint64 due;   // when the byte is put on the line
        qint64 ideal; // when it would have been, had the peer never been late
        char byte;
    };
    void readMaster();
    void pump();
    void arm();
    void writeMaster(const QByteArray& bytes);
    void flushPending();
    void answerEnded(qint64 written);
    static qint64 now();

    int m_fd;
    qint64 m_byteNs;
    bool m_echo;
    int m_timerFd = -1;
    QSocketNotifier* m_read = nullptr;
    QSocketNotifier* m_write = nullptr;
    QSocketNotifier* m_timer = nullptr;
    std::deque<Timed> m_in;  // program to peer
    std::deque<Timed> m_out; // peer to program
    qint64 m_inFree = 0;     // when the line towards the peer is next free
    qint64 m_outFree = 0;
    // The account of one exchange: the program's bytes, then the peer's.
    qint64 m_lastInDue = 0;    // when the last program byte the peer has got was due
    qint64 m_outIdealFree = 0; // m_outFree had the peer been on time
    qint64 m_exchangeLate = 0; // lateness of this exchange counted so far
    qint64 m_answerEnd = 0;    // when the last byte of the last answer went out
    bool m_awaitingAnswer = false;
    QByteArray m_pending; // accepted for the master but not yet written
};

// Connects a simulated peer to a pty master. The peer is any object with
// `receive(QByteArray)` and a `transmit(QByteArray)` signal. With ownThread
// the peer runs in a thread of its own (it must have no parent) until stop(),
// which hands it back to the caller's thread; read its state only after that.
class PtyPeer : public QObject {
    Q_OBJECT
public:
    // The instruments' own line speed.
    static constexpr int kInstrumentBaud = 9600;

    struct Options {
        int baud = 0; // 0: the peer's bytes are instant; else one byte per 10 bits
        bool echo = false;
        bool ownThread = false;
        // The peer's thread asks for the highest scheduling priority the
        // system grants (real-time, else the highest nice value), so that a
        // busy machine delays the simulated line as little as it can.
        bool urgent = false;
    };

    template <class Peer>
    PtyPeer(int masterFd, Peer* peer, Options options, QObject* parent = nullptr)
        : QObject(parent) {
        m_bridge = new PtyBridge(masterFd, byteNs(options.baud), options.echo);
        QObject::connect(m_bridge, &PtyBridge::fromProgram, peer,
                         [peer](const QByteArray& bytes) { peer->receive(bytes); });
        QObject::connect(peer, &Peer::transmit, m_bridge, &PtyBridge::toProgram);
        begin(peer, options.ownThread, options.urgent);
    }
    ~PtyPeer() override;

    void stop();

    // Bytes carried each way so far.
    quint64 bytesFromProgram() const { return m_bridge ? m_bridge->fromProgramCount.load() : 0; }
    quint64 bytesToProgram() const { return m_bridge ? m_bridge->toProgramCount.load() : 0; }

    // A paced line's account of its own timing. lateNs: how much later the
    // peer's answers ended on the line than their due times, summed over the
    // exchanges (an answer is due when the program's last byte has crossed
    // and the answer's own bytes have; the peer's turnaround counts as late).
    // programGapNs: from an answer's last byte to the program's next first
    // byte, summed. answers: exchanges whose answer has ended.
    qint64 lateNs() const { return m_bridge ? m_bridge->lateNs.load() : 0; }
    qint64 programGapNs() const { return m_bridge ? m_bridge->programGapNs.load() : 0; }
    quint64 answers() const { return m_bridge ? m_bridge->answers.load() : 0; }
    // The priority the peer's thread got with `urgent`: "SCHED_FIFO 99",
    // "nice -20", "normal".
    QString priority() const { return m_priority; }

    // Time of one character at `baud` with start, 8 data and stop bit.
    static qint64 byteNs(int baud) { return baud > 0 ? 10'000'000'000LL / baud : 0; }

private:
    void begin(QObject* peer, bool ownThread, bool urgent);

    PtyBridge* m_bridge = nullptr;
    QPointer<QObject> m_peer;
    std::unique_ptr<QThread> m_thread;
    QString m_priority = QStringLiteral("normal");
};
