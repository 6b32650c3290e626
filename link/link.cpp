#include "link/link.h"

#include "common/demo_switch.h"
#include "common/link_mode.h"
#include "common/prompts.h"
#include "common/shared.h"
#include "common/texts.h"
#include "link/ascii_frame.h"
#include "link/line_settings.h"
#include "link/serial_port.h"

#include <QEventLoop>
#include <QPointer>
#include <QScopeGuard>
#include <QStringList>
#include <QTimer>
#include <algorithm>
#include <utility>

namespace {

const TextPair kCorruptText{"Fehler Daten Kommunikation korrupt",
                            "Error communicaion data corrupt"};
const TextPair kTimeoutText{"Fehler Timeout Kommunikation", "Error timeout communication"};

QString corrupt_text() {
    return lang(kCorruptText);
}

QString timeout_text() {
    return lang(kTimeoutText);
}

QString failure_title() {
    return lang(QStringLiteral("Demo Modus oder Fehler Kommunikation"),
                QStringLiteral("Demo mode or error communication"));
}

QString failure_text() {
    const QStringList de{
        QStringLiteral("Nach 10 aufeinander folgenden Versuchen ist keine Verbindung zum externen "
                       "Gerät zustande gekommen."),
        QString(),
        QStringLiteral("Mögliche Ursachen:"),
        QStringLiteral("- Falscher COM Port unter Datei / Optionen eingestellt."),
        QStringLiteral("- Kabelverbindung unterbrochen / Hilfsenergie beim Zielgerät fehlt."),
        QStringLiteral("- Eventuell laufen im Hintergrund andere Peripheriegeräte wie PDA's, "
                       "Digitalkameras, Drucker etc."),
        QStringLiteral("die den gleichen COM Port benützen?"),
        QString(),
        QString(),
        QStringLiteral("'Ok':\t\tIm Demo Modus (Offline Betrieb) ohne Verbindung weiterfahren. Um "
                       "den Demo Modus zu verlassen,"),
        QStringLiteral("\t\tkehren Sie zum Hauptfenster zurück und öffnen dieses Fenster erneut."),
        QString(),
        QStringLiteral("'Abbrechen':\tOnline bleiben und weiter versuchen die Verbindung "
                       "aufzubauen."),
    };
    const QStringList en{
        QStringLiteral("The external instrument has not responded after 10 consecutive attempts."),
        QString(),
        QStringLiteral("Possible causes:"),
        QStringLiteral("- Wrong COM Port setting under File / Options."),
        QStringLiteral("- Cable connection broken / no supply of the target instrument."),
        QStringLiteral("- Other programs for peripheral devices (such as PDA's, digital cameras, "
                       "printers etc.) could be active."),
        QStringLiteral("If they use the selected COM Port, please deactivate them temporarily."),
        QString(),
        QString(),
        QStringLiteral("'Ok':\t\tContinue in demo mode (offline mode) without connection. To leave "
                       "the demo mode, "),
        QStringLiteral("\t\treturn to the main window and reopen the instrument window."),
        QString(),
        QStringLiteral("'Cancel':\t\tRemain online and retry to establish a connection."),
    };
    const QString sep = QStringLiteral("\r\n");
    return lang(de.join(sep), en.join(sep));
}

constexpr qint64 kNsPerMs = 1'000'000;

// How an attempt's reception ended, kept across the attempts of a
// transaction: a failed reception leaves the verdict of the last one that
// completed.
enum class Verdict { None, Clean, DeviceError, Other };

// Leaves a read's value in the shared reply values; false when its data
// frame does not decode. The value comes from the data frame in front of the
// acknowledgement that was found, never from characters counted back from
// the end, which noise behind the reply would shift.
bool store_reply_value(LinkState& s, const ReplyScan& scan, ReplyShape shape, ReplyData data) {
    const QByteArray dataFrame =
        scan.frame >= 0 ? s.g_reply.mid(scan.frame, data_frame_length(shape)) : QByteArray();
    if (data == ReplyData::Word16) {
        const DataFrame16 d = decode_data_frame(dataFrame);
        s.g_reply_value = d.value;
        return d.ok;
    }
    if (data == ReplyData::Long32) {
        const DataFrame32 d = decode_data_frame32(dataFrame);
        s.g_reply_value = d.value;
        if (d.decoded) {
            s.g_reply_value32 = d.value;
            s.g_reply_value32_high = d.high;
            s.g_reply_value32_low = d.low;
            s.g_reply_value32_high_signed = d.high_signed;
            s.g_reply_value32_low_signed = d.low_signed;
            s.g_reply_value32_unsigned = d.unsigned_value;
        }
        return d.ok;
    }
    return true;
}

} // namespace

// What belongs to the running transaction alone, so that a refused nested
// call cannot change it.
struct Link::Run {
    QPointer<SerialPort> port;
    QString error; // this transaction's last failure text
    int refusalsSeen = 0;
    QByteArray frame;   // the request
    QElapsedTimer sent; // since the attempt's frame was handed over for writing
    qint64 wireNs = 0;  // the frame's own time on the line (four-wire)
    bool stale = false; // the attempt's reception holds input from before its frame
    // The reception so far, as it may still be the request's own echo: the
    // request's characters matched, and whether one came within its wire time.
    qsizetype echoed = 0;
    bool echoOpen = false;
    bool echoEarly = false;
    QByteArray heard; // everything the reception took after the echo
    QByteArray held;  // taken while waiting for the first character
};

QString Link::busy_text() {
    return lang(QStringLiteral("Übertragung abgewiesen: eine andere Übertragung zum Gerät läuft "
                               "noch."),
                QStringLiteral("Transaction refused: another transaction with the instrument is "
                               "still running."));
}

QStringList Link::failure_texts() {
    return {kCorruptText.de, kCorruptText.en, kTimeoutText.de, kTimeoutText.en};
}

bool Link::send_command(const QString& command, qint32 value, qint32 demoValue) {
    return transaction(command, value, demoValue, false);
}

bool Link::send_command32(const QString& command, qint32 value, qint32 demoValue) {
    return transaction(command, value, demoValue, true);
}

void Link::set_error(Run& run, const QString& text) {
    run.error = text;
    shared().link.g_last_error_text = text;
}

void Link::settle(Run& run) {
    // A nested call refused during the wait wrote its own text; this
    // transaction's text stands again once it continues.
    if (m_refusals != run.refusalsSeen) {
        run.refusalsSeen = m_refusals;
        shared().link.g_last_error_text = run.error;
    }
}

bool Link::wait_until(int ms, const std::function<bool()>& done, int quietMs) {
    if (done && done())
        return true;
    QEventLoop loop;
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    timer.setSingleShot(true);
    QTimer quiet;
    quiet.setTimerType(Qt::PreciseTimer);
    quiet.setSingleShot(true);
    bool held = false;
    // The quiet test falls due when the last input is quietMs old.
    const auto armQuiet = [&] {
        if (quietMs <= 0)
            return;
        const qint64 sinceNs = m_lastInput.isValid() ? m_lastInput.nsecsElapsed() : 0;
        const qint64 leftNs = std::max<qint64>(0, quietMs * kNsPerMs - sinceNs);
        quiet.start(static_cast<int>((leftNs + kNsPerMs - 1) / kNsPerMs));
    };
    const auto test = [&] {
        // Once the time is up the phase is over, whatever arrives.
        if (!held && timer.isActive() && done()) {
            held = true;
            loop.quit();
        }
    };
    connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    connect(&quiet, &QTimer::timeout, &loop, [&] {
        test();
        // Input came since it was armed: the test falls due when that is quietMs old.
        if (!held && m_lastInput.isValid() && m_lastInput.nsecsElapsed() < quietMs * kNsPerMs)
            armQuiet();
    });
    if (done && has_serial_port()) {
        connect(&serial_port(), &SerialPort::bytesArrived, &loop, [&] {
            test();
            // A running quiet test re-arms itself when it falls due; restarting
            // it on every character would only cost time on the normal path.
            if (!held && !quiet.isActive())
                armQuiet();
        });
    }
    timer.start(std::max(0, ms));
    if (done)
        armQuiet();
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    return held;
}

QByteArray Link::take_input(Run& run) {
    // The port may have been closed under the transaction's feet.
    if (!run.port || !run.port->isOpen())
        return {};
    QByteArray bytes = run.port->readAll();
    if (!bytes.isEmpty()) {
        m_lastInput.start();
        m_silent = false;
    }
    return bytes;
}

qint64 Link::char_ns(const Run& run) {
    // Every attempt asks; the line's settings rarely change.
    const QString settings = run.port ? run.port->settings() : QString();
    if (settings != m_charSettings || m_charNs == 0) {
        m_charSettings = settings;
        m_charNs = character_ns(parse_line_settings(settings).value_or(LineSettings{}));
    }
    return m_charNs;
}

int Link::quiet_ms(const Run& run, int phaseMs) {
    const qint64 quietNs = m_timing.quiet_characters * char_ns(run);
    const int quietMs =
        std::max(m_timing.quiet_min_ms, static_cast<int>((quietNs + kNsPerMs - 1) / kNsPerMs));
    // Within a phase: a garbled reply ends by the silence after it, not by the
    // phase running out.
    return std::clamp(quietMs, 1, std::max(1, phaseMs / 2));
}

QByteArray Link::take_reply_input(Run& run) {
    QByteArray bytes = take_input(run);
    if (bytes.isEmpty())
        return bytes;
    const bool early = run.sent.isValid() && run.sent.nsecsElapsed() < run.wireNs;
    if (run.echoOpen) {
        qsizetype n = 0;
        while (n < bytes.size() && run.echoed < run.frame.size() &&
               bytes.at(n) == run.frame.at(run.echoed)) {
            ++n;
            ++run.echoed;
        }
        if (run.echoed == run.frame.size()) {
            // The whole request came back: its echo, whenever it came.
            run.echoOpen = false;
            bytes.remove(0, n);
        } else if (n == bytes.size()) {
            run.echoEarly = run.echoEarly || early;
            return {};
        } else {
            // No echo after all: what was held back is input like any other.
            run.echoOpen = false;
            bytes = run.frame.left(run.echoed) + bytes.mid(n);
            if (run.echoEarly)
                run.stale = true;
        }
        if (bytes.isEmpty())
            return bytes;
    }
    if (early)
        run.stale = true;
    run.heard += bytes;
    return bytes;
}

bool Link::line_quiet(const Run& run, int quietMs) const {
    if (run.port && run.port->isOpen() && run.port->bytesWaiting() > 0)
        return false;
    return !m_lastInput.isValid() || m_lastInput.nsecsElapsed() >= quietMs * kNsPerMs;
}

void Link::drain(Run& run, int boundMs) {
    if (!run.port || !run.port->isOpen()) {
        // Nothing can come on a line that is not open.
        m_owed = 0;
        m_owedTail.clear();
        return;
    }
    const int quietMs = quiet_ms(run, boundMs);
    if (m_owed > 0) {
        // The replies owed are dropped as they come, until all have come or
        // the last of them is past its bound. The quiet that follows is
        // counted from then, so that a reply sent just as the wait ended
        // (this program held up meanwhile) still reaches the line before
        // the frame. A reply whose first characters the reception took ends
        // in what comes.
        QByteArray late = std::exchange(m_owedTail, {});
        bool heard = !late.isEmpty();
        const bool came = wait_until(static_cast<int>(m_owedUntil.remainingTime()), [&] {
            const QByteArray in = take_input(run);
            heard = heard || !in.isEmpty();
            late += in;
            return count_reply_ends(late) >= m_owed;
        });
        settle(run);
        if (!came) {
            m_writtenOff = true;
            m_silent = !heard;
        }
        m_owed = 0;
        m_lastInput.start();
    }
    wait_until(
        boundMs,
        [&] {
            take_input(run);
            return line_quiet(run, quietMs);
        },
        quietMs);
    settle(run);
    // A line that never came to rest within the reply time is not waited for
    // again: what still arrives is stale input, discarded before the frame.
    m_settled = true;
}

void Link::delay(int ms) {
    wait_until(ms, {});
}

bool Link::wait_for_input(int ms) {
    if (shared().link.g_no_port || !has_serial_port())
        return false;
    return wait_until(ms,
                      [] { return serial_port().isOpen() && serial_port().bytesWaiting() > 0; });
}

bool Link::send_frame(Run& run, const QByteArray& frame) {
    LinkState& s = shared().link;
    if (!run.port)
        return false;
    if (!s.g_two_wire_mode) {
        // Stale input goes before the frame does, not after: once the frame
        // is out, what arrives may already be the reply (a fast instrument, or
        // this program held up by the system), and it must not be thrown away.
        if (run.port->isOpen())
            run.port->discardInput();
        run.wireNs = frame.size() * char_ns(run) * m_timing.request_wire_percent / 100;
        // The request's time runs from before the write: a write that returns
        // late (the system held this program up) must not make the reply
        // look as if it came before the request was on the line.
        run.sent.start();
        return run.port->write(frame);
    }

    // Half duplex: the line is turned around, then every character goes out
    // alone with a pause, and the own echo is read back; the reply is awaited
    // only once the frame has been on the line.
    run.wireNs = 0;
    run.sent.start();
    wait_until(m_timing.two_wire_start_pause_ms, {});
    settle(run);
    for (char c : frame) {
        if (!run.port || !run.port->write(QByteArray(1, c)))
            return false;
        wait_until(m_timing.two_wire_char_pause_ms, {});
        settle(run);
    }
    wait_until(m_timing.echo_ms, [&] {
        s.g_reply += take_input(run);
        return s.g_reply.size() == frame.size();
    });
    settle(run);
    return true;
}

bool Link::receive(Run& run, int replyLength, ReplyShape shape, int phaseMs) {
    LinkState& s = shared().link;
    // Four-wire input was discarded before sending. On a two-wire line the
    // own echo goes now; the instrument answers only after its turnaround.
    if (s.g_two_wire_mode && run.port && run.port->isOpen())
        run.port->discardInput();
    s.g_reply.clear();
    run.stale = false;
    run.echoed = 0;
    run.echoOpen = true;
    run.echoEarly = false;
    run.heard.clear();
    run.held.clear();

    // First character, the echo not counted. What arrived is read only once
    // the arrival's other receivers have had it, as a bus that owns the line
    // takes it first.
    QDeadlineTimer firstCharacter(phaseMs, Qt::PreciseTimer);
    for (;;) {
        wait_until(static_cast<int>(firstCharacter.remainingTime()),
                   [&] { return run.port && run.port->isOpen() && run.port->bytesWaiting(); });
        settle(run);
        run.held += take_reply_input(run);
        if (!run.held.isEmpty() || firstCharacter.hasExpired())
            break;
    }

    // Start of a frame. Each chunk replaces the last; one stray character in
    // front of ":" is dropped, a chunk that starts no frame is dropped whole.
    wait_until(phaseMs, [&] {
        s.g_reply = std::exchange(run.held, {}) + take_reply_input(run);
        if (s.g_reply.size() >= 2 && s.g_reply.at(1) == ':')
            s.g_reply.remove(0, 1);
        if (s.g_reply.startsWith('!') || s.g_reply.startsWith(':'))
            return true;
        s.g_reply.clear();
        return false;
    });
    settle(run);

    // Completion: a clean reply, wherever it lies among what came; or, when
    // enough characters for one came without it, the line gone quiet, so
    // that the rest of a garbled reply is not left for the next attempt. A
    // reception that began before the frame could be on the line is an
    // earlier exchange's: it ends once the line is quiet, whatever it holds.
    const int quietMs = quiet_ms(run, phaseMs);
    const bool complete = wait_until(
        phaseMs,
        [&] {
            s.g_reply += take_reply_input(run);
            if (run.stale)
                return line_quiet(run, quietMs);
            if (s.g_reply.size() < replyLength)
                return false;
            return find_reply(s.g_reply, shape).clean || line_quiet(run, quietMs);
        },
        quietMs);
    settle(run);
    if (!complete)
        set_error(run, timeout_text());
    return complete;
}

void Link::owe_reply(const Run& run, int phaseMs) {
    ++m_owed;
    m_owedOn = run.port;
    m_owedTail = run.heard.right(kReplyTailLength - 1);
    const qint64 boundMs = qint64(m_silent ? 1 : m_timing.owed_reply_phases) * phaseMs;
    m_owedUntil.setRemainingTime(std::max<qint64>(0, boundMs - run.sent.elapsed()),
                                 Qt::PreciseTimer);
}

bool Link::transaction(const QString& command, qint32 value, qint32 demoValue, bool wide) {
    LinkState& s = shared().link;
    if (m_busy) {
        // Entered from an event handler while another transaction waits: the
        // line belongs to that one, so nothing is sent and no state is touched.
        ++m_refusals;
        s.g_last_error_text = busy_text();
        return false;
    }
    if (s.g_demo_mode || s.g_no_port) {
        s.g_reply_value = demoValue;
        m_clean = true;
        return true;
    }
    m_busy = true;
    const auto release = qScopeGuard([this] { m_busy = false; });

    Run run;
    run.port = has_serial_port() ? &serial_port() : nullptr;
    run.refusalsSeen = m_refusals;
    if (m_owedOn.data() != run.port.data()) {
        // What was owed on another port (or one gone since) never comes on this one.
        m_owed = 0;
        m_owedTail.clear();
        m_writtenOff = false;
        m_silent = false;
    }

    const QByteArray cmd = command.toLatin1();
    s.g_last_command = command;
    if (cmd == "T1" || cmd == "T3" || (cmd == "T4" && !wide))
        ++m_wordWrites;
    const QByteArray frame = build_command_frame(cmd, value, sends_eight_digits(cmd, wide));
    const int replyLength = expected_reply_length(cmd, wide);
    const ReplyShape shape = reply_shape(cmd, wide);
    const ReplyData data = decoded_reply_data(cmd, wide);
    set_error(run, QString());
    s.g_reply.clear();
    m_clean = false;
    int phaseMs = cmd.startsWith('A') ? m_timing.calibration_reply_ms : m_timing.reply_ms;

    Verdict verdict = Verdict::None;
    for (int attempt = 1; attempt <= kAttempts; ++attempt) {
        s.g_attempt = attempt;
        if (attempt > 1)
            ++m_repeats;
        if (!m_settled || m_owed > 0)
            drain(run, s.g_two_wire_mode ? m_timing.two_wire_reply_ms : phaseMs);
        bool received = false;
        run.frame = frame;
        const bool sent = send_frame(run, frame);
        if (sent) {
            if (s.g_two_wire_mode)
                phaseMs = m_timing.two_wire_reply_ms;
            received = receive(run, replyLength, shape, phaseMs);
        } else {
            // Nothing went out (port closed or gone): no reply can come.
            set_error(run, timeout_text());
        }
        bool foreign = false;
        if (received) {
            const ReplyScan scan = find_reply(s.g_reply, shape);
            verdict = scan.clean && !run.stale ? Verdict::Clean
                      : scan.deviceError       ? Verdict::DeviceError
                                               : Verdict::Other;
            foreign = verdict != Verdict::Clean && (run.stale || scan.foreign);
            if (!store_reply_value(s, scan, shape, data)) {
                set_error(run, corrupt_text());
                verdict = Verdict::None;
            }
            if (verdict == Verdict::Clean) {
                // Characters behind the reply, or replies to earlier attempts
                // still under way, are waited out before the next frame; a
                // reply written off may yet come and answer a select.
                m_settled = attempt == 1 && scan.end == s.g_reply.size();
                m_clean = m_settled && !m_writtenOff;
                return true;
            }
        }
        if (sent) {
            // Its own reply came when the reception ended in one, garbled or
            // refused; with an earlier exchange's reply in it, only when a
            // second one came too. Otherwise it may still come.
            const int ends = count_reply_ends(run.heard);
            const bool own = foreign || run.stale ? ends >= 2 : received || ends >= 1;
            if (!own)
                owe_reply(run, phaseMs);
        }
        // A reception that held no clean reply (the device error, a frame
        // with a wrong checksum, another exchange's reply) tells its cause
        // through the later time-outs, as the device error always did.
        if (verdict == Verdict::DeviceError || verdict == Verdict::Other)
            set_error(run, corrupt_text());
        m_settled = false;
    }

    return offer_demo_mode(run, demoValue);
}

bool Link::offer_demo_mode(Run& run, qint32 demoValue) {
    LinkState& s = shared().link;
    const PromptAnswer answer = prompts().message(failure_text(), failure_title(), PromptIcon::None,
                                                  PromptButtons::OkCancel);
    settle(run);
    if (answer == PromptAnswer::Ok) {
        s.g_demo_mode = true;
        s.g_reply_value = demoValue;
        m_clean = true;
        return true;
    }
    s.g_demo_mode = false;
    return false;
}

bool Link::read_word(int address, qint32 demoValue) {
    LinkState& s = shared().link;
    if (s.g_demo_mode) {
        s.g_reply_value = demoValue;
        return true;
    }
    if (!select_word(address, false))
        return false;
    return send_command(QStringLiteral("T2"), 0, 0);
}

bool Link::read_long(int address, qint32 demoValue) {
    LinkState& s = shared().link;
    if (s.g_demo_mode) {
        s.g_reply_value = demoValue;
        return true;
    }
    if (!select_word(address, true))
        return false;
    return send_command32(QStringLiteral("T4"), 0, 0);
}

bool Link::select_word(int address, bool wide) {
    // An acknowledgement taken after a failed attempt may have been an
    // earlier exchange's while the instrument refused the select: the write
    // that follows would land in the word selected before.
    for (int i = 0; i < kSelects; ++i) {
        if (i > 0)
            ++m_repeats;
        const bool selected = transaction(QStringLiteral("T0"), address, 0, wide);
        // A reply written off before this select could have answered it; the
        // select sent again is judged on its own.
        m_writtenOff = false;
        if (!selected)
            return false;
        if (m_clean)
            break;
    }
    return true;
}

bool Link::write_word(int address, qint32 value) {
    if (!select_word(address, false))
        return false;
    return send_command(QStringLiteral("T1"), value, 0);
}

bool Link::write_long(int address, qint32 value) {
    if (!select_word(address, true))
        return false;
    return send_command32(QStringLiteral("T3"), value, 0);
}

bool Link::write_word_verified(int address, qint32 value) {
    // Demo mode chosen in one of the calls: the read-back would be a demo
    // value, which verifies nothing.
    const DemoSwitchWatch demo;
    constexpr int kPasses = 3;
    constexpr int kCalls = 3;
    for (int pass = 0; pass < kPasses; ++pass) {
        bool written = false;
        for (int i = 0; i < kCalls && !written; ++i)
            written = write_word(address, value);
        if (!written)
            return false;
        bool read = false;
        for (int i = 0; i < kCalls && !read; ++i)
            read = read_word(address, 0);
        if (!read)
            return false;
        if (demo.switched())
            return false;
        if (read_back_is(value, 0xFFFFu))
            return true;
    }
    return false;
}

Link& link() {
    static Link instance;
    return instance;
}
