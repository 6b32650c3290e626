/*
 * Checks range fields, carries the shared steps of a programming run and guides the saving and
 * loading of a configuration for the display range windows. The run steps work on the caller's
 * ProgramRun in a fixed order: the flags word is read back, then the tables are written, then the
 * configuration words. The first two return whether the run may go on. Modal windows are opened by
 * name and hand results back through shared(), so flags and parameters there are looked at after
 * the window has closed. Refusals are told in a box here, and the caller receives just false or an
 * empty optional.
 */
#include "instruments/display/range_window.h"

#include "common/controls.h"
#include "common/link_mode.h"
#include "common/prompts.h"
#include "common/shared.h"
#include "common/status_line.h"
#include "common/window_registry.h"
#include "link/program_run.h"
#include "link/run_end.h"
#include "link/table_transfer.h"

#include <QLineEdit>
#include <functional>

// The field is rewritten with the text returned by the check before the outcome is looked at, so
// it shows that text after a refusal as well. An input end goes to check_input_end, which gets no
// rules; `rules` matters for display ends alone.
bool check_range_field(QLineEdit* field, RangeValue& value, bool input, const RangeRules& rules,
                       const TextPair& invalid, const TextPair& adjusted, QLineEdit* status) {
    // Cleared first, so that a refused text cannot leave the validity of an earlier entry
    // standing.
    value.valid = false;
    const RangeFieldCheck c =
        input ? check_input_end(field->text()) : check_display_end(field->text(), rules);
    field->setText(c.text);
    if (c.outcome == RangeFieldCheck::Outcome::NotANumber) {
        // value.text keeps its earlier content on this path, so `valid` has to be tested before
        // the number or the text is used.
        value.value = 0;
        show_line(status, {});
        prompts().message(lang(invalid), shared().texts.g_invalid_title, PromptIcon::Critical);
        return false;
    }
    value.value = c.value;
    value.text = c.text;
    value.valid = true;
    // An adjusted value counts as valid: the bounded number and its text are already stored, and
    // the box merely tells the user that they differ from the entry.
    if (c.outcome == RangeFieldCheck::Outcome::Adjusted)
        prompts().message(lang(adjusted), shared().texts.g_adjust_title, PromptIcon::Information);
    return true;
}

void tell_range_message(const RangeMessage& m, PromptIcon icon) {
    prompts().message(lang(m.text), lang(m.title), icon);
}

std::optional<RangeChoice> choose_range_to_program(const RangeEdit& range,
                                                   const RangeRules& rules) {
    const RangeChoice choice = choose_range(range, rules);
    // Both boxes belong to the choice and not to the run: the caller needs no ProgramRun yet, and
    // an empty result means there is nothing to undo.
    if (!choice.accepted()) {
        tell_range_message(range_refusal_message(choice.refusal));
        return std::nullopt;
    }
    if (choice.reducedAccuracy)
        tell_range_message(reduced_accuracy_message(), PromptIcon::Information);
    return choice;
}

// The success text passes through run_success_text, which can replace it while the link works
// offline; the failure text is the same in both modes.
QString transfer_text(bool ok) {
    return ok ? run_success_text(lang(QStringLiteral("Uebertragung abgeschlossen!"),
                                      QStringLiteral("Transmission completed!")))
              : lang(QStringLiteral("Uebertragung fehlgeschlagen"),
                     QStringLiteral("Transmission incomplete"));
}

namespace {

// Ends `run` at a step that did not go through: the status line and one box
// of a failed transfer. The run has failed, so it reads nothing back and
// sends no "T7"; its box says that the words written before stay.
bool transfer_step(ProgramRun& run, QLineEdit* status, const std::function<bool()>& step) {
    // The wrapper writes the failure text to the status line itself, as soon as the step returns
    // false. A step that succeeds leaves the line alone, so the caller has to write the success
    // text.
    return run.step_own_box(
        [&] {
            if (step())
                return true;
            show_line(status, transfer_text(false));
            return false;
        },
        lang(QStringLiteral("Uebertragung fehlgeschlagen, drücken Sie den Knopf "
                            "'Programmieren' erneut"),
             QStringLiteral("Transmission incomplete, press button 'program' again")),
        transfer_text(false));
}

} // namespace

bool write_linear_table(bool wide, QLineEdit* status) {
    const TableState& t = shared().tables;
    CurveTransfer how;
    how.wide = wide;
    how.demoIn = 0;
    how.demoOut = 10000;
    // The callback looks up pair `i` in the shared tables when it is called, so the tables have to
    // stay unchanged while the transfer runs.
    how.progress = [status, &t](int i) {
        show_line(status, QStringLiteral("E:") + list_print(t.g_table_in[i]) +
                              QStringLiteral(" A:") + list_print(t.g_table_out[i]));
    };
    return write_curve_table(how).ok();
}

// Two failures are told apart. A failed read returns at once and puts no text of its own in the
// status line, while a word that was read but does not match goes through transfer_step and gets
// the failed-transfer text and box.
bool read_back_flags(ProgramRun& run, int word, qint32 flags, QLineEdit* status) {
    show_line(status, {});
    // Overwrites the reply of an earlier read, so that an old value is not left standing for the
    // comparison below.
    shared().link.g_reply_value = -1;
    if (!run.read(word, 0))
        return false;
    if (!transfer_step(run, status, [flags] { return read_back_is(flags, 0xFFFFu); }))
        return false;
    show_line(status, transfer_text(true));
    return true;
}

// On success the completed text replaces the last point that write_linear_table showed; on failure
// transfer_step has already replaced it with the failure text.
bool write_tables(ProgramRun& run, bool wide, QLineEdit* status) {
    if (!transfer_step(run, status, [&] { return write_linear_table(wide, status); }))
        return false;
    show_line(status, transfer_text(true));
    return true;
}

namespace {

// The instrument holds no range yet (its display ends are equal).
void tell_no_valid_range() {
    prompts().message(lang(QStringLiteral("Das Gerät besitzt momentan noch keinen gültigen "
                                          "Messbereich. Programmieren Sie zuerst einen "
                                          "Messbereich"),
                           QStringLiteral("The instrument has no valid measuring range. Before "
                                          "this operation, you need to program a measuring "
                                          "range.")),
                      lang(QStringLiteral("Messbereich ungültig !"),
                           QStringLiteral("Invalid measuring range !")));
}

// Anything but No counts as programmed, the opposite default to ask_overwrite_configuration, where
// nothing but Yes lets the stored data be replaced.
bool range_programmed(const TextPair& question) {
    return prompts().message(lang(question),
                             lang(QStringLiteral("Bereich programmiert ?"),
                                  QStringLiteral("Measuring range programmed ?")),
                             PromptIcon::Question, PromptButtons::YesNo) != PromptAnswer::No;
}

bool ask_range_programmed_for_limits() {
    return range_programmed({"Bevor Sie die Grenzwerte programmieren, muss ein gültiger Bereich "
                             "programmiert sein. Haben Sie einen Bereich programmiert ?",
                             "Before setting the limit contacts, you need to program a valid "
                             "measuring range. Did you program a measuring range ?"});
}

} // namespace

bool ask_range_programmed_for_output() {
    return range_programmed({"Bevor Sie den Stromausgang programmieren, muss ein gültiger "
                             "Bereich programmiert sein. Haben Sie einen Bereich programmiert ?",
                             "Before setting the signal output, you need to program a valid "
                             "measuring range. Did you program a measuring range ?"});
}

// The limit context has to be filled beforehand, since nothing is read from the instrument here.
// Online, ends of 0 and 0 lead to the box and a return, while 0 and 1000 lead to the question and,
// unless it is answered No, to the dialog.
void open_limit_dialog(QWidget* owner, const QString& dialog) {
    const LimitDialogContext& c = shared().limits;
    // Offline the display ends are demo values, or both 0 without a port:
    // they say nothing of the instrument's range.
    if (!link_offline() && c.g_limit_lower == c.g_limit_upper) {
        tell_no_valid_range();
        return;
    }
    if (ask_range_programmed_for_limits())
        window_registry().show_modal_or_explain(dialog, owner);
}

// The braced list is evaluated left to right, so the load item is created before the save item.
// The actions come back unconnected; the window attaches its own handlers.
ConfigurationItems configuration_menu(Controls* ui, const QString& prefix) {
    QMenu* file = ui->menu(ui->menu_bar(), QStringLiteral("Mnu_Datei"), {"&Datei", "&File"});
    return {file,
            ui->action(file, prefix + QStringLiteral("Tabelleöffnen"),
                       {"Konfiguration &laden", "&Load configuration table"}),
            ui->action(file, prefix + QStringLiteral("Tabellespeichern"),
                       {"Konfiguration &speichern", "&Save configuration table"})};
}

// Three gates stand before the save dialog: the offline refusal, the read-out window having been
// shown, and the abort flag in the shared display state. The offline check comes first so that the
// user is not asked about an instrument that would not be read.
void save_configuration_file(QWidget* owner, const QString& readoutWindow,
                             const std::function<void()>& fill) {
    if (refuse_offline_file())
        return;
    // The same German question in both languages.
    prompts().message(
        QStringLiteral("Ist das Gerät, dessen Konfiguration sie speichern möchten, angeschlossen?"),
        QStringLiteral("Gerät angeschlossen?"), PromptIcon::Information);
    // The file holds the configuration as the instrument has it, not the
    // window's fields.
    if (!window_registry().show_modal_or_explain(readoutWindow, owner))
        return;
    // Runs after an aborted read-out too, so the parameter block can change without a save
    // following; g_read_aborted holds back the save dialog alone.
    fill();
    if (!shared().display.g_read_aborted)
        window_registry().show_modal_or_explain(QStringLiteral("Frm_SaveTabelle"), owner);
}

std::optional<DisplayConfiguration> open_configuration_file(
    QWidget* owner, const std::function<ConfigurationRead(std::span<const qint32>, int)>& read) {
    FileExchangeState& exchange = shared().exchange;
    if (!window_registry().show_modal_or_explain(QStringLiteral("Frm_OpenTabelle"), owner))
        return std::nullopt;
    // The cancel flag is consumed here: left set, it could make a later open count as cancelled as
    // well.
    if (exchange.g_open_cancelled) {
        exchange.g_open_cancelled = false;
        return std::nullopt;
    }
    // The whole shared block is passed together with the number of elements read, because the
    // block alone does not tell how many of them the file supplied.
    const ConfigurationRead r = read(shared().tables.g_table_params, exchange.g_table_params_read);
    if (!r.configuration)
        prompts().message(lang(r.error),
                          lang(QStringLiteral("Konfiguration nicht geladen"),
                               QStringLiteral("Configuration not loaded")),
                          PromptIcon::Critical);
    // Empty after a refusal, so the caller tests one optional for a window not shown, a cancelled
    // open and a refused file alike.
    return r.configuration;
}

void tell_connect_instrument() {
    prompts().message(lang(QStringLiteral("Daten werden übertragen, Gerät bitte anschliessen und "
                                          "einschalten!"),
                           QStringLiteral("Data will be transferred, please connect the "
                                          "instrument and turn it on!")),
                      lang(QStringLiteral("Gerät einschalten und verbinden"),
                           QStringLiteral("Connect and activate the instrument")),
                      PromptIcon::Information);
}

bool ask_overwrite_configuration() {
    return prompts().message(lang(QStringLiteral("Die im Gerät gespeicherten Konfigurationsdaten "
                                                 "werden überschrieben, weiterfahren?"),
                                  QStringLiteral("This function owerwrites the configuration "
                                                 "data of the instrument, continue?")),
                             lang(QStringLiteral("Konfigurationsdaten überschreiben?"),
                                  QStringLiteral("Overwrite configuration data?")),
                             PromptIcon::Question, PromptButtons::YesNo) == PromptAnswer::Yes;
}

// The first failed write ends the loop, so later words are not attempted. No flag is kept for
// this: lock() and finish() are called in either case, and the result of finish() alone decides
// whether the failure text appears.
void write_configuration_words(ProgramRun& run, const QList<ConfigurationWrite>& writes,
                               QLineEdit* status) {
    for (const ConfigurationWrite& w : writes)
        if (!(w.wide ? run.write_long(w.word, w.value) : run.write(w.word, w.value)))
            break;
    run.lock();
    if (!run.finish())
        show_line(status, transfer_text(false));
}
