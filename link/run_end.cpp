/*
 * Chooses what the user reads at the end of a run by asking link_offline() at the moment of the
 * call. The offline texts go to caption() in German and English; run_success_text() and
 * tell_run_success() put them in place of the caller's success text, while refuse_offline_file()
 * shows its box itself. The answer is not kept, so these must be called while the mode of the run
 * still holds.
 */
#include "link/run_end.h"

#include "common/link_mode.h"
#include "common/texts.h"

QString offline_run_text(RunKind kind) {
    if (kind == RunKind::Read)
        return caption(QStringLiteral("Demo Modus: es wurde nichts aus dem Gerät gelesen."),
                       QStringLiteral("Demo mode: nothing was read from the instrument."));
    return caption(QStringLiteral("Demo Modus: es wurde nichts ins Gerät programmiert."),
                   QStringLiteral("Demo mode: nothing was programmed into the instrument."));
}

QString offline_run_title() {
    return caption(QStringLiteral("Demo Modus"), QStringLiteral("Demo mode"));
}

QString offline_file_text() {
    return caption(QStringLiteral("Demo Modus: es wurde nichts aus dem Gerät gelesen, keine "
                                  "Datei geschrieben."),
                   QStringLiteral("Demo mode: nothing was read from the instrument, no file "
                                  "written."));
}

bool refuse_offline_file() {
    // Online this returns without a box, so a caller can ask it first and go straight on with the
    // read-out.
    if (!link_offline())
        return false;
    prompts().message(offline_file_text(), offline_run_title(), PromptIcon::Information);
    return true;
}

QString demo_chosen_text(RunKind kind) {
    if (kind == RunKind::Read)
        return caption(QStringLiteral("Demo Modus gewählt: die Werte wurden nicht aus dem Gerät "
                                      "gelesen."),
                       QStringLiteral("Demo mode chosen: the values were not read from the "
                                      "instrument."));
    return caption(QStringLiteral("Demo Modus gewählt: die Werte wurden nicht ins Gerät "
                                  "programmiert."),
                   QStringLiteral("Demo mode chosen: the values were not programmed into the "
                                  "instrument."));
}

QString run_success_text(const QString& success, RunKind kind) {
    return link_offline() ? offline_run_text(kind) : success;
}

void tell_run_success(const QString& text, const QString& title, PromptIcon icon, RunKind kind) {
    // Offline the caller's text, title and icon are dropped, and the kind alone picks the wording.
    if (link_offline())
        prompts().message(offline_run_text(kind), offline_run_title(), PromptIcon::Information);
    else
        prompts().message(text, title, icon);
}
