#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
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

signals:
    void fromProgram(const QByteArray& bytes);

private:
    struct Timed {
        qint64 due;
        char byte;
    };
    void readMaster();
    void pump();
    void arm();
    void writeMaster(const QByteArray& bytes);
    void flushPending();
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
    QByteArray m_pending; // accepted for the master but not yet written
};

// Connects a simulated peer to a pty master. The peer is any object with
// `receive(QByteArray)` and a `transmit(QByteArray)` signal. With ownThread
// the peer runs in a thread of its own (it must have no parent) until stop(),
// which hands it back to the caller's thread; read its state only after that.
class PtyPeer : public QObject {
    Q_OBJECT
public:
    struct Options {
        int baud = 0; // 0: the peer's bytes are instant; else one byte per 10 bits
        bool echo = false;
        bool ownThread = false;
    };

    template <class Peer>
    PtyPeer(int masterFd, Peer* peer, Options options, QObject* parent = nullptr)
        : QObject(parent) {
        m_bridge = new PtyBridge(masterFd, byteNs(options.baud), options.echo);
        QObject::connect(m_bridge, &PtyBridge::fromProgram, peer,
                         [peer](const QByteArray& bytes) { peer->receive(bytes); });
        QObject::connect(peer, &Peer::transmit, m_bridge, &PtyBridge::toProgram);
        begin(peer, options.ownThread);
    }
    ~PtyPeer() override;

    void stop();

    // Bytes carried each way so far.
    quint64 bytesFromProgram() const { return m_bridge ? m_bridge->fromProgramCount.load() : 0; }
    quint64 bytesToProgram() const { return m_bridge ? m_bridge->toProgramCount.load() : 0; }

    // Time of one character at `baud` with start, 8 data and stop bit.
    static qint64 byteNs(int baud) { return baud > 0 ? 10'000'000'000LL / baud : 0; }

private:
    void begin(QObject* peer, bool ownThread);

    PtyBridge* m_bridge = nullptr;
    QPointer<QObject> m_peer;
    std::unique_ptr<QThread> m_thread;
};
