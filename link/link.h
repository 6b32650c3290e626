#pragma once

#include "link/ascii_frame.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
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
// A reply is found by its frames' structure wherever it lies among the
// characters received. After an attempt without a clean reply the link waits,
// before it sends again, until the line has been quiet (bounded by the reply
// time), so that the rest of an old reply is never taken for a later one.
// The transaction stays busy while its failure box is open, so a polling timer
// cannot start a second one behind the box. A port that is closed or missing
// (g_no_port false) fails every attempt at once with the time-out text.
class Link : public QObject {
    Q_OBJECT
public:
    static constexpr int kAttempts = 10;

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
    bool send_frame(Run& run, const QByteArray& frame);
    bool receive(Run& run, int replyLength, ReplyShape shape, int phaseMs);
    void set_error(Run& run, const QString& text);
    void settle(Run& run);

    // The port's input, noting when characters last came.
    QByteArray take_input(Run& run);
    // Silence that ends a garbled reply or the wait before a repeated frame,
    // at most half the phase time `phaseMs`.
    int quiet_ms(const Run& run, int phaseMs);
    // Nothing waiting and nothing received for `quietMs`.
    bool line_quiet(const Run& run, int quietMs) const;
    // Reads and drops input until the line has been quiet, at most `boundMs`.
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
    QElapsedTimer m_lastInput; // since characters last came
    QString m_charSettings;    // the line settings m_charNs was worked out for
    qint64 m_charNs = 0;       // one character's time on that line
};

Link& link();
