#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <deque>
#include <functional>
#include <initializer_list>
#include <optional>

// The simulated instrument of the ASCII protocol.
//
// Transport: a transport (the in-process SimSerialPort, see
// connect_instrument(); the pty bridge) hands it what the program sent through
// receive() and puts what it emits through `transmit` on the line. Frames may
// arrive split into any pieces; a frame ends with LF. Replies are never emitted
// inside receive(): they leave later from the instrument's own timer, so the
// instrument may live in another thread than the program (signals are then
// queued; every accessor below is thread-safe).
//
// Echo: on a two-wire line the program reads back its own characters. That echo
// is a property of the line, so it lives in the transport (SimSerialPort's
// loopback echo; a pty bridge echoes itself), never here. The instrument's
// side of two-wire is only its turnaround delay: setReplyDelay(). An answer
// that arrives before the program has finished reading its echo is discarded
// with it, so the turnaround must outlast the last character pause and the
// echo read.
//
// Protocol: "T0" selects the word address, "T1" writes the selected word (16
// bits), "T2" reads it (16-bit data frame + acknowledgement), "T3" writes 32
// bits, "T4" reads 32 bits (32-bit data frame + acknowledgement); every other
// command (T7, T8, unknown ones) is acknowledged. A frame with a bad checksum
// or a broken layout is answered with the device error. Every frame received
// is logged, valid or not. Per-command handlers override these answers.
//
// Memory: one word per address holding up to 32 bits. A 16-bit write stores
// the low 16 bits (the high half becomes 0); a 16-bit read returns the low 16
// bits as a signed value.

// One frame as the instrument received it.
struct SimFrame {
    QByteArray raw;     // as received, CR LF included
    QString command;    // the two command characters
    qint32 value = 0;   // four digits as signed 16-bit, eight as signed 32-bit
    int digits = 0;     // 4 or 8 (0 when the layout is broken)
    bool valid = false; // layout and checksum right
};

// A word write the instrument executed, in order.
struct SimWrite {
    int address = 0;
    qint32 value = 0;  // as stored: 16-bit writes signed 16-bit
    bool wide = false; // "T3"
};

// What the instrument answers to one frame.
struct SimReply {
    QByteArray bytes; // empty: no answer

    static SimReply ack();
    static SimReply deviceError();
    static SimReply none();
    // A data frame ("!" + tag + digits + checksum + CR LF) and the acknowledgement.
    static SimReply data(qint32 value, const QByteArray& tag = "T2");
    static SimReply data32(qint32 value, const QByteArray& tag = "T4");
    static SimReply raw(const QByteArray& bytes);
};

class SimInstrument : public QObject {
    Q_OBJECT
public:
    explicit SimInstrument(QObject* parent = nullptr);

    // Bytes the program sent, in arrival order (frames may come split).
    void receive(const QByteArray& bytes);

    // --- Memory -----------------------------------------------------------
    qint32 word(int address) const;     // low 16 bits, signed
    qint32 longWord(int address) const; // all 32 bits, signed
    void setWord(int address, qint32 value);
    void setLongWord(int address, qint32 value);
    bool hasWord(int address) const; // written or set since creation
    int selectedAddress() const;

    // --- Log --------------------------------------------------------------
    QList<SimFrame> frames() const;
    QList<QByteArray> rawFrames() const;
    // "T0 0005" per frame: command, blank, value digits as sent.
    QStringList commands() const;
    QList<SimWrite> writes() const;
    void clearLog(); // frames and writes; memory stays

    // --- Per-command behaviour ---------------------------------------------
    // Runs for every valid frame with this command, in the instrument's thread.
    // Return the answer, or std::nullopt for the built-in behaviour. The
    // handler may change the memory through the setters above.
    using Handler = std::function<std::optional<SimReply>(const SimFrame&)>;
    void onCommand(const QString& command, Handler handler);

    // --- Timing -------------------------------------------------------------
    // Time from the end of a received frame to the first byte of the reply
    // (the turnaround on a two-wire line).
    void setReplyDelay(int ms);
    // Pacing of every transmitted byte; 0 sends a reply at once.
    void setBytePacing(qint64 nanosecondsPerByte);
    // Byte pacing at a line speed (10 bits per character); 0 switches it off.
    void setLineSpeed(int baud);

    // --- Fault injection ----------------------------------------------------
    // Faults apply to the next replies in the order injected, one reply each.
    enum class Fault {
        NoAnswer,       // the frame is ignored (logged, not executed)
        BadChecksum,    // the reply's first frame gets a wrong last checksum digit
        StrayCharacter, // one stray character in front of the reply (":" or "!")
        SplitReply,     // the reply comes in two chunks with a gap between them
        DeviceError,    // ":Fehler4A" instead of the reply (not executed)
        SlowBytes,      // every byte of the reply paced by the slow-byte interval
        NoiseBurst,     // the noise burst on the line at the noise position of the reply
        Clean,          // the reply as it is (places later faults on later replies)
        // The frame arrives with one value digit changed: logged as it came
        // (not valid), not executed, answered with the device error.
        GarbledRequest,
        // The reply (a device error too) is held for the late hold, past the
        // link's reply windows; replies after it do not wait for it.
        LateReply,
    };
    void injectFault(Fault fault, int count = 1);
    // Several faults on each of the next `count` frames, such as a garbled
    // request whose device error comes late.
    void injectFault(std::initializer_list<Fault> together, int count = 1);
    int pendingFaults() const;
    void setStrayCharacter(char c);         // default NUL
    void setSplit(int position, int gapMs); // default: middle of the reply, 5 ms
    void setSlowByteInterval(int ms);       // default 5 ms per byte
    // The burst of NoiseBurst and where it goes: 0 in front of the reply, n
    // after its first n characters, -1 behind it (between it and the next
    // reply). Default: 12 characters that look like parts of frames, in front.
    void setNoise(const QByteArray& burst, int position);
    // Line noise on every reply from now on: with `percent` chance a burst
    // of 1 to `maxBurst` characters (frame characters among them) in front
    // of, inside or behind the reply; the same seed gives the same noise.
    void setRandomNoise(int percent, int maxBurst, quint32 seed);
    int noisyReplies() const; // replies that random noise has hit
    // How long a late reply is held, from the end of its frame: drawn from
    // minMs to maxMs for each reply. Default 1600 to 1700 ms, past the link's
    // three reply phases of 500 ms.
    void setLateHold(int minMs, int maxMs);
    // The next late replies are held these times, in order, each from the
    // end of its frame; later ones by the late hold again.
    void setLateHolds(const QList<int>& holdsMs);
    // From now on, on every frame without an injected fault: with
    // `garbledPercent` chance the request arrives garbled, and independently
    // with `latePercent` chance its reply is held for a late hold; the same
    // seed gives the same faults and holds.
    void setRandomLineFaults(int latePercent, int garbledPercent, quint32 seed);
    int lateReplies() const;     // replies held late so far
    int garbledRequests() const; // requests garbled so far

signals:
    // Bytes the instrument puts on the line now (its own delays already taken).
    void transmit(const QByteArray& bytes);

private:
    struct Segment {
        QByteArray bytes;
        int delayMs = 0; // before the first byte, once it is next on the line
        qint64 nsPerByte = 0;
        bool started = false;
        qint64 startNs = 0;
        qsizetype sent = 0;
    };

    // A held reply and when it goes on the line.
    struct Held {
        qint64 dueNs = 0;
        Segment segment;
    };
    using Faults = QList<Fault>;

    void handleFrame(const QByteArray& raw);
    // The injected faults of the next frame, else the random ones.
    Faults nextFaults();
    SimFrame parse(const QByteArray& raw) const;
    SimReply builtIn(const SimFrame& frame);
    void queueReply(const QByteArray& bytes, const Faults& faults);
    void release(); // held replies that are due join the line
    void pump();

    mutable QMutex m_mutex; // guards everything below except the transmit queue
    QHash<int, quint32> m_memory;
    int m_selected = 0;
    QList<SimFrame> m_frames;
    QList<SimWrite> m_writes;
    QHash<QString, Handler> m_handlers;
    std::deque<Faults> m_faults;
    int m_replyDelayMs = 0;
    qint64 m_nsPerByte = 0;
    char m_stray = '\0';
    int m_splitPosition = -1;
    int m_splitGapMs = 5;
    int m_slowByteMs = 5;
    QByteArray m_noise = QByteArrayLiteral("\r\n!T2:RE\x00\xff"
                                           "0A");
    int m_noisePosition = 0;
    int m_noisePercent = 0;
    int m_noiseMaxBurst = 0;
    int m_noisyReplies = 0;
    QRandomGenerator m_random;
    int m_lateMinMs = 1600;
    int m_lateMaxMs = 1700;
    std::deque<int> m_lateHolds;
    int m_latePercent = 0;
    int m_garbledPercent = 0;
    int m_lateReplies = 0;
    int m_garbledRequests = 0;
    QRandomGenerator m_lineRandom;

    QByteArray m_input;             // the instrument's thread only
    std::deque<Segment> m_outgoing; // the instrument's thread only
    std::deque<Held> m_held;        // by due time; the instrument's thread only
    QTimer m_tx;
    QElapsedTimer m_clock;
};

class SimSerialPort;
// Wires the in-process port and the instrument both ways.
void connect_instrument(SimSerialPort& port, SimInstrument& instrument);
