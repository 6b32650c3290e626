#pragma once

#include <QByteArray>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QTimer>

class SerialPort;

// Intervals of the bus receive path; tests scale them, never the code.
struct HalvikTiming {
    int gap_ms = 50; // a pause this long ends a received frame
    // Waits of the phase-module bootloader.
    int boot_mode_ms = 6000;    // after "G580", for the board to restart the phase module
    int page_reply_ms = 200;    // for the acknowledgement of one page
    int startup_retry_ms = 500; // before a page again while the phase module starts up
    int config_reply_ms = 500;  // for the acknowledgement of the boot configuration bit
    // Reply waits of the application board's read-outs.
    int pt1000_reply_ms = 500;    // "g054"
    int magnitude_reply_ms = 200; // "g517"
    int o2_reply_ms = 750;        // "g100"
};

// The bus receive path. While g_halvik_active is set and the port's receive
// threshold is 1 or more, it takes the received bytes (the ASCII transaction
// then gets none), collects them until the line has been quiet for gap_ms, and
// hands them to the parser with the own and peer address. While the program
// is the master, a reply that is already one whole frame (length and CRC) is
// handed over at once: waiting out the gap behind it only delays the next
// request. Bytes that stop short of the threshold are taken as well once the
// line has been quiet for gap_ms: a frame cut short is traced, not left lying
// until later bytes join it. Collecting runs on restartable timers, so the
// interface never blocks.
class HalvikBus : public QObject {
    Q_OBJECT
public:
    HalvikBus();

    HalvikTiming& timing() { return m_timing; }

    // Listens to `port` (and no longer to an earlier one).
    void attach(SerialPort* port);
    // Drops a frame being collected and stops listening for it.
    void stopCollecting();
    bool collecting() const { return m_gap.isActive(); }
    // The next frame taken begins with the own echo of `request` where the
    // line is two-wire: it is dropped there, so that a reply collected behind
    // it is not lost as a frame to another address.
    void expectEcho(const QByteArray& request) { m_echo = request; }

signals:
    // A received frame has been handed to the parser (and dispatched).
    void frameTaken();

private:
    void onReceived();
    void onBytesArrived();
    void onGap();
    void onQuiet();
    bool owned() const;
    void take();
    bool holdsWholeReply() const;
    void handOver();

    HalvikTiming m_timing;
    QPointer<SerialPort> m_port;
    QMetaObject::Connection m_receivedConnection;
    QMetaObject::Connection m_arrivalConnection;
    QTimer m_gap;
    QTimer m_quiet; // bytes wait below the threshold, no frame collected yet
    QByteArray m_pending;
    QByteArray m_echo;
};

HalvikBus& halvik_bus();
