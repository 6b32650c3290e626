#include "link/program_run.h"

#include "common/config.h"
#include "common/link_mode.h"
#include "common/prompts.h"
#include "common/shared.h"
#include "common/texts.h"
#include "link/link.h"

#include <QStringList>
#include <utility>

ProgramRun::ProgramRun(RunKind kind, bool hourglass)
    : m_kind(kind), m_wordWritesAtStart(link().word_writes()), m_repeatsAtStart(link().repeats()) {
    if (hourglass)
        m_hourglass.emplace();
}

QString ProgramRun::transfer_failed_text() {
    return caption(QStringLiteral("Übertragung zum Gerät fehlgeschlagen."),
                   QStringLiteral("Transfer to the instrument failed."));
}

QString ProgramRun::not_taken_text(int address) {
    return caption(QStringLiteral("Das Gerät hat den Wert von Wort %1 nicht übernommen."),
                   QStringLiteral("The instrument did not take the value of word %1."))
        .arg(address);
}

QString ProgramRun::not_taken_text(const QList<int>& addresses) {
    if (addresses.size() == 1)
        return not_taken_text(addresses.first());
    QStringList numbers;
    for (const int a : addresses)
        numbers << QString::number(a);
    return caption(QStringLiteral("Das Gerät hat die Werte der Wörter %1 nicht übernommen."),
                   QStringLiteral("The instrument did not take the values of words %1."))
        .arg(numbers.join(QStringLiteral(", ")));
}

QString ProgramRun::partly_written_text() {
    return caption(QStringLiteral("Das Gerät kann bereits einen Teil der neuen Werte enthalten."),
                   QStringLiteral("The instrument may already hold part of the new values."));
}

void ProgramRun::drop_hourglass() {
    m_hourglass.reset();
}

void ProgramRun::fail(const QString& fallback, const std::optional<Box>& own, bool stepFailed) {
    m_failed = true;
    drop_hourglass();
    QStringList parts;
    if (own) {
        parts << own->text;
    } else if (stepFailed) {
        // A step that failed says why, demo mode chosen or not.
        const QString& error = shared().link.g_last_error_text;
        parts << (!error.isEmpty()      ? error
                  : !fallback.isEmpty() ? fallback
                                        : transfer_failed_text());
    }
    // The later steps did not reach the instrument: the window's own box
    // says so too.
    if (m_demo.switched() && (own || !stepFailed))
        parts << demo_chosen_text(m_kind);
    // The run stops here; what it wrote before stays in the instrument, where
    // a later run's read-back may find it.
    if (link().word_writes() != m_wordWritesAtStart)
        parts << partly_written_text();
    prompts().message(parts.join(QStringLiteral("\n\n")),
                      own ? own->title : shared().texts.g_txt_comm_error, PromptIcon::Critical);
}

bool ProgramRun::run(const std::function<bool()>& action, const QString& failure,
                     const std::optional<Box>& own) {
    if (m_failed)
        return false;
    // Only this step's failure may be shown: an older text would name the
    // wrong cause.
    shared().link.g_last_error_text.clear();
    // The switch may have come in a transaction of the window's own between
    // two steps as well as in this one.
    if (m_demo.switched())
        fail({}, own, false);
    else if (!action())
        fail(failure, own, true);
    else if (m_demo.switched())
        fail({}, own, false);
    return !m_failed;
}

bool ProgramRun::command(const QString& command, qint32 value, qint32 demoValue) {
    return run([&] { return link().send_command(command, value, demoValue); }, {});
}

bool ProgramRun::unlock() {
    return command(kUnlockCommand, Config::write_unlock_word());
}

bool ProgramRun::lock() {
    // After "T7" the instrument takes no word until the next unlock: a word
    // that differs is written again before.
    return check_written() && command(kLockCommand, 0);
}

void ProgramRun::wrote(int address, qint32 value, bool wide, std::function<bool()> writeAgain) {
    // The word's last value is the one to find.
    std::erase_if(m_unchecked, [address](const Written& w) { return w.address == address; });
    m_unchecked.push_back({address, value, wide, std::move(writeAgain)});
}

bool ProgramRun::write(int address, qint32 value) {
    if (!run([&] { return link().write_word(address, value); }, {}))
        return false;
    wrote(address, value);
    return true;
}

bool ProgramRun::write_verified(int address, qint32 value) {
    // A read-back that differs leaves no link error: say which word it was.
    if (!run([&] { return link().write_word_verified(address, value); }, not_taken_text(address)))
        return false;
    // Read back as written: an older plain write of the word is no longer
    // the value to find.
    std::erase_if(m_unchecked, [address](const Written& w) { return w.address == address; });
    return true;
}

bool ProgramRun::write_long(int address, qint32 value) {
    if (!run([&] { return link().write_long(address, value); }, {}))
        return false;
    wrote(address, value, true);
    return true;
}

bool ProgramRun::read(int address, qint32 demoValue) {
    return run([&] { return link().read_word(address, demoValue); }, {});
}

bool ProgramRun::read_long(int address, qint32 demoValue) {
    return run([&] { return link().read_long(address, demoValue); }, {});
}

bool ProgramRun::step(const std::function<bool()>& action, const QString& failure) {
    return run(action, failure);
}

bool ProgramRun::step_own_box(const std::function<bool()>& action, const QString& text,
                              const QString& title) {
    return run(action, {}, Box{text, title});
}

bool ProgramRun::read_back(const std::vector<Written>& words, QList<int>& differing) {
    Link& l = link();
    // Each round reads every word back and writes again those that differ;
    // a word written again may have landed elsewhere on this line too, so
    // the next round reads them all again. The last round only reads.
    for (int round = 1;; ++round) {
        differing.clear();
        bool writtenAgain = false;
        for (const Written& w : words) {
            if (!(w.wide ? l.read_long(w.address, 0) : l.read_word(w.address, 0)))
                return false;
            // A demo value read back verifies nothing. Demo mode chosen ends
            // the read-back here and fails the run as after any step (run()).
            if (link_offline())
                return m_demo.switched();
            if (read_back_is(w.value, w.wide ? 0xFFFFFFFFu : 0xFFFFu))
                continue;
            if (round == kWritePasses) {
                differing << w.address;
                continue;
            }
            const bool written = w.writeAgain ? w.writeAgain()
                                 : w.wide     ? l.write_long(w.address, w.value)
                                              : l.write_word(w.address, w.value);
            if (!written)
                return false;
            writtenAgain = true;
        }
        if (!writtenAgain)
            return true;
    }
}

bool ProgramRun::check_written() {
    if (m_failed)
        return false;
    std::vector<Written> words;
    words.swap(m_unchecked);
    // Without a frame sent again every reply answered its own request.
    if (words.empty() || link().repeats() == m_repeatsAtStart)
        return true;
    QList<int> differing;
    if (!run([&] { return read_back(words, differing); }, {}))
        return false;
    if (differing.isEmpty())
        return true;
    fail({}, Box{not_taken_text(differing), shared().texts.g_txt_comm_error}, true);
    return false;
}

bool ProgramRun::finish(const QString& successText, const QString& successTitle) {
    if (!m_failed && m_demo.switched())
        fail({}, std::nullopt, false);
    check_written();
    drop_hourglass();
    if (m_failed)
        return false;
    if (!successText.isEmpty())
        tell_run_success(successText, successTitle, PromptIcon::Information, m_kind);
    return true;
}
