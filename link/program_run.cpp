#include "link/program_run.h"

#include "common/config.h"
#include "common/prompts.h"
#include "common/shared.h"
#include "common/texts.h"
#include "link/link.h"

#include <QStringList>

ProgramRun::ProgramRun(RunKind kind, bool hourglass)
    : m_kind(kind), m_wordWritesAtStart(link().word_writes()) {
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
    return command(kLockCommand, 0);
}

bool ProgramRun::write(int address, qint32 value) {
    return run([&] { return link().write_word(address, value); }, {});
}

bool ProgramRun::write_verified(int address, qint32 value) {
    // A read-back that differs leaves no link error: say which word it was.
    return run([&] { return link().write_word_verified(address, value); }, not_taken_text(address));
}

bool ProgramRun::write_long(int address, qint32 value) {
    return run([&] { return link().write_long(address, value); }, {});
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

bool ProgramRun::finish(const QString& successText, const QString& successTitle) {
    if (!m_failed && m_demo.switched())
        fail({}, std::nullopt, false);
    drop_hourglass();
    if (m_failed)
        return false;
    if (!successText.isEmpty())
        tell_run_success(successText, successTitle, PromptIcon::Information, m_kind);
    return true;
}
