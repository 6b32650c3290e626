#pragma once

#include "link/ascii_frame.h"
#include "link/serial_port.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <functional>

// Every interval of the ASCII transaction. Production uses these defaults;
// tests scale them down, never the code.
struct LinkTiming {
    int reply_ms = 500;              // each receive phase, four-wire
    int calibration_reply_ms = 3500; // each receive phase of an "A" command, four-wire
    int two_wire_reply_ms = 2000;    // each receive phase, two-wire
    int two_wire_start_pause_ms = 5; // before the first character, two-wire
    int two_wire_char_pause_ms = 2;  // after each character, two-wire
    int echo_ms = 80;                // reading back the own echo, two-wire
    // Silence that tells the line has come to rest: this many character times
    // at the port's speed, and no less than quiet_min_ms, since a USB adapter
    // hands bytes over in packets up to 16 ms apart; at most half a phase.
    int quiet_characters = 4;
    int quiet_min_ms = 20;
    // Input that comes before the request can have been on the line (its own
    // characters' time at the port's speed) is an earlier exchange's. This
    // share of that time counts, in percent; a simulated line that carries
    // characters at once, faster than the port's speed, sets 0.
    int request_wire_percent = 100;
    // A reply still owed to an attempt is awaited, before the next frame goes
    // out, until this many reply phases of that attempt after its request (5 s
    // at 500 ms). An instrument that is busy, or a worn line, answers up to
    // 4 s late; a reply later than this is taken for a line fault, never for
    // an answer. A line on which nothing at all came until that bound is
    // silent, not slow (no instrument, a broken cable): while it stays silent
    // an attempt's reply is awaited one reply phase after its request, as for
    // a reply that is merely late, so that a dead line is told after about as
    // many seconds as ten attempts take, not ten bounds. Any input ends it.
    int owed_reply_phases = 10;
    // The module windows' own waits on the link's timer: after a capture
    // command for the module's first byte (Antwortabwarten), and the pause
    // after that wait (Pause).
    int answer_wait_ms = 5000;
    int step_pause_ms = 200;
    // The module windows' own pauses of a given length (wait_ms) run at this
    // share of it, in percent.
    int window_pause_percent = 100;
};

// The ASCII command/acknowledge transaction and the parameter-word operations.
// A transaction waits in a local event loop that excludes user input; one
// entered while another waits is refused (false, g_last_error_text set, no box).
//
// A transaction sends its frame, receives the reply in three timed phases and
// repeats up to kAttempts times until the instrument acknowledges; then it
// offers demo mode in one OK/Cancel box. In demo mode or without a port it
// returns its demo value at once and sends nothing. The reply value is left in
// g_reply_value (and the 32-bit parts for "T4" through send_command32).
//
// The link never takes bytes of an earlier reply for a later one:
// - A request's timer starts before its bytes are handed to the system, so
//   that a stall in the write (a loaded machine) never makes an on-time reply
//   look earlier than the request's own time on the line.
// - The request's own characters coming back at the start of a reception (a
//   line that echoes, in four-wire mode too) are its echo and are stripped,
//   exactly as sent; a reply never equals the request just sent. What follows
//   is judged like any reception.
// - A reply is found by its frames' structure wherever it lies among the
//   characters received, and taken only if it can answer the request just
//   sent: an acknowledgement-only command never takes a reception holding a
//   data frame; a read takes exactly one data frame directly followed by the
//   acknowledgement; a reception holding a second reply (another
//   acknowledgement, a device error, another data frame) is ambiguous; bytes
//   that arrive before the request can have been on the line (its own wire
//   time) are an earlier exchange's. Such a reception is discarded whole and
//   the attempt repeated, within the kAttempts.
// - Every request is answered once, however late. An attempt whose reception
//   held no reply of its own (it timed out before a reply ended, or what came
//   was an earlier exchange's) still owes one; a reply that came garbled or
//   refused was its own. The link counts the replies owed. Before the next
//   frame, of this transaction or the next, it drops that many replies as
//   they come (each acknowledgement or device error ends one), waiting at
//   most LinkTiming::owed_reply_phases after the last owed request; replies
//   not come by then are written off as a line fault.
// - After an attempt without a clean reply the link also waits, before it
//   sends again, until the line has been quiet (bounded by the reply time), so
//   that the rest of an old reply is never taken for a later one.
// - A select ("T0") acknowledged only after a failed attempt, with more behind
//   its reply, or while a reply is still owed (one written off at the bound
//   may yet come), is sent again before the read or write that needs it, so
//   that a write never lands in the word selected before.
// So a read returns its own word's value or fails. On a clean line none of
// this waits: a reply is taken as soon as it is complete.
//
// The transaction stays busy while its failure box is open, so a polling timer
// cannot start a second one behind the box. A port that is closed or missing
// (g_no_port false) fails every attempt at once with the time-out text.
class Link : public QObject {
    Q_OBJECT
public:
    static constexpr int kAttempts = 10;
    // Select transactions before a read or write, until one is acknowledged cleanly.
    static constexpr int kSelects = 3;

    LinkTiming& timing() { return m_timing; }
    bool busy() const { return m_busy; }

    bool send_command(const QString& command, qint32 value, qint32 demoValue);
    bool send_command32(const QString& command, qint32 value, qint32 demoValue);

    bool read_word(int address, qint32 demoValue);
    bool read_long(int address, qint32 demoValue);
    bool write_word(int address, qint32 value);
    bool write_long(int address, qint32 value);
    // Writes and reads back: up to 3 passes of up to 3 write and 3 read calls.
    // The word holds 16 bits and reads back signed: the 16-bit patterns are
    // compared, so a value above 32767 (sent as its pattern) verifies too.
    // Offline nothing is compared (read_back_is); demo mode chosen during it
    // fails it.
    bool write_word_verified(int address, qint32 value);

    // Word writes ("T1", "T3", "T4" with four digits) sent to the instrument
    // so far: a run that failed after one may have left it partly changed.
    int word_writes() const { return m_wordWrites; }
    // Frames sent again so far: attempts after a transaction's first and
    // selects sent again before their read or write. A run in which this
    // grew may have had a reply taken for another request, so it reads back
    // what it wrote before it says programmed.
    int repeats() const { return m_repeats; }

    // A plain pause on the link's timer; window events (not user input) run meanwhile.
    void delay(int ms);
    // The same pause, ended early once a byte waits in the input (which it
    // leaves there for the next transaction); true then. Without a port it
    // ends at once: nothing can arrive.
    bool wait_for_input(int ms);

    // The text a refused nested transaction leaves in g_last_error_text.
    static QString busy_text();
    // The texts a transaction that failed after its attempts leaves in
    // g_last_error_text, in both languages (a refused one leaves busy_text).
    static QStringList failure_texts();

private:
    struct Run; // the running transaction's own values

    bool transaction(const QString& command, qint32 value, qint32 demoValue, bool wide);
    // After the last attempt failed: the box that offers demo mode; true
    // (with the demo value) when the user took it.
    bool offer_demo_mode(Run& run, qint32 demoValue);
    // "T0" with `address`, repeated while its acknowledgement was not clean.
    bool select_word(int address, bool wide);
    bool send_frame(Run& run, const QByteArray& frame);
    bool receive(Run& run, int replyLength, ReplyShape shape, int phaseMs);
    void set_error(Run& run, const QString& text);
    // The attempt got no reply of its own: it is owed one until the bound
    // after its request.
    void owe_reply(const Run& run, int phaseMs);
    void settle(Run& run);

    // The port's input, noting when characters last came.
    QByteArray take_input(Run& run);
    // The same while a reply is awaited, without the request's own echo at
    // its start: other input within the request's own wire time marks the
    // reception as an earlier exchange's.
    QByteArray take_reply_input(Run& run);
    // One character's time on the port's line.
    qint64 char_ns(const Run& run);
    // Silence that ends a garbled reply or the wait before a repeated frame,
    // at most half the phase time `phaseMs`.
    int quiet_ms(const Run& run, int phaseMs);
    // Nothing waiting and nothing received for `quietMs`.
    bool line_quiet(const Run& run, int quietMs) const;
    // Reads and drops input until the replies owed have come (or their bound
    // has passed) and the line has been quiet, the quiet wait at most `boundMs`.
    void drain(Run& run, int boundMs);

    // Runs events (user input held back) until `done` holds or `ms` have passed.
    // `done` is tested at once and whenever input arrives; true when it held.
    // With `quietMs`, it is also tested when the line has been quiet that long.
    bool wait_until(int ms, const std::function<bool()>& done, int quietMs = 0);

    LinkTiming m_timing;
    bool m_busy = false;
    int m_refusals = 0;
    // False while the line may still carry the rest of a reply that was not
    // taken cleanly; the next frame waits for a quiet line first.
    bool m_settled = true;
    // Replies owed to attempts that got none of their own, and until when
    // the next frame waits for them.
    int m_owed = 0;
    QDeadlineTimer m_owedUntil;
    QByteArray m_owedTail;         // the end of the last owed attempt's reception
    QPointer<SerialPort> m_owedOn; // the port they are owed on
    // Owed replies were written off at their bound: one may still come, and a
    // select acknowledged before the next one was sent again may have taken it.
    bool m_writtenOff = false;
    // Nothing at all came while owed replies were awaited to their bound:
    // the next owed reply is awaited one phase only, until input comes.
    bool m_silent = false;
    // The last transaction was acknowledged at its first attempt with nothing
    // behind the reply and no reply owed (or ran offline).
    bool m_clean = true;
    int m_wordWrites = 0;
    int m_repeats = 0;
    QElapsedTimer m_lastInput; // since characters last came
    QString m_charSettings;    // the line settings m_charNs was worked out for
    qint64 m_charNs = 0;       // one character's time on that line
};

Link& link();
