// The calibration steps, the temperature points and the protocol report of
// Frm_6195_initialisieren.
#include "common/config.h"
#include "common/entry_rules.h"
#include "common/numbers.h"
#include "common/prompts.h"
#include "common/settings.h"
#include "common/shared.h"
#include "common/wait_cursor.h"
#include "common/window_registry.h"
#include "dialogs/report_file.h"
#include "instruments/custom/frm_6195_initialisieren.h"
#include "instruments/custom/v6195_link.h"
#include "instruments/custom/v6195_report.h"
#include "instruments/custom/v6195_sequence.h"

#include <QDateTime>
#include <QLineEdit>

namespace {

// What the temperature buttons check against, in degrees C.
constexpr double kTemperaturePoints[3] = {0, 40, 80};
constexpr double kTemperatureTolerance = 0.5;

std::optional<double> number_in(const QLineEdit* field) {
    return parse_number(field->text().trimmed());
}

} // namespace

std::optional<double> Frm_6195_initialisieren::reference_value(v6195::Reference which) const {
    return m_reference[static_cast<int>(which)];
}

bool Frm_6195_initialisieren::check_tolerance(double expected, std::optional<double> measured,
                                              double tolerance) {
    if (measured && v6195::within_tolerance(expected, *measured, tolerance))
        return true;
    prompts().message(QStringLiteral("Wert ausserhalb der Limiten, bitte Vorgang wiederholen"),
                      QStringLiteral("Wert ungenau"), PromptIcon::None, PromptButtons::Ok);
    return false;
}

void Frm_6195_initialisieren::record_step_line(int line, const QString& referenceText,
                                               bool passed) {
    const QString text = v6195::protocol_line(line, referenceText, Txt_Leitwert->text(), passed);
    shared().exchange.g_protocol_lines[line] = text;
    log_protocol(text);
}

void Frm_6195_initialisieren::run_step(const v6195::CalibrationStep& step) {
    const auto busy = m_busy.enter();
    if (!busy)
        return;
    const WaitCursor hourglass;
    if (!m_link->is_open())
        return;
    // The reference goes into a signed 16-bit register: one that does not fit
    // (a stored value beyond the field's limits) stops the step before
    // anything is sent.
    std::optional<qint16> count;
    if (step.countReference) {
        const double value = *reference_value(*step.countReference);
        count = v6195::reference_count(step.corrected ? v6195::corrected_10_percent(value) : value,
                                       step.countFactor);
        if (!count) {
            const QLineEdit* f = control(reference_field(*step.countReference).field);
            prompts().message(QStringLiteral("Der Istwert %1 ist ausserhalb der Limiten, "
                                             "bitte Eingabe korrigieren")
                                  .arg(f->text()),
                              v6195::kRegisterEntryTitle, PromptIcon::Critical);
            return;
        }
    }
    const V6195Timing& t = v6195_timing();
    StepRequests r;
    r.writes << qMakePair(v6195::kRegUnlock, Config::write_unlock_word());
    if (count)
        r.writes << qMakePair(v6195::kRegReference, static_cast<quint16>(*count));
    r.writes << qMakePair(v6195::kRegCommand, v6195::command_word(step.command));
    r.resultRegister = step.resultRegister;
    r.result = control(step.resultField);
    if (step.checked()) {
        r.rangeCode = step.rangeCode;
        r.settleMs = t.settle_ms;
        r.line = step.line;
    }
    if (!step_requests(step.button, r) || !step.checked())
        return;
    const QLineEdit* reference = control(reference_field(*step.expectedReference).field);
    const std::optional<double> expected = number_in(reference);
    const std::optional<double> measured = expected ? number_in(Txt_Leitwert) : std::nullopt;
    const bool passed =
        check_tolerance(expected.value_or(0) * step.expectedFactor, measured, step.tolerance);
    record_step_line(step.line, reference->text(), passed);
}

bool Frm_6195_initialisieren::step_requests(const char* button, const StepRequests& r) {
    const V6195Timing& t = v6195_timing();
    const bool recorded = r.line >= 0;
    V6195Sequence run(*m_link,
                      stopped(button) + (recorded ? QStringLiteral(" Der Schritt steht nicht im "
                                                                   "Protokoll.")
                                                  : QString()));
    for (const auto& [reg, value] : r.writes)
        run.write(reg, value);
    run.pause(t.command_ms);
    bool done = false;
    // The value shown before is no longer known to be the module's once the
    // step has begun.
    if (run.ok() && read_into(run, r.resultRegister, r.result)) {
        done = !r.rangeCode ||
               (run.pause(t.short_ms) && run.write(v6195::kRegRange, quint16(r.rangeCode)) &&
                run.pause(r.settleMs));
    } else {
        r.result->clear();
    }
    // A step that stopped leaves no line: the report shows it as not done,
    // also where an earlier run of it had recorded one.
    if (!done && recorded)
        shared().exchange.g_protocol_lines[r.line].clear();
    return done;
}

void Frm_6195_initialisieren::manual_20mS() {
    const auto busy = m_busy.enter();
    if (!busy)
        return;
    // The field's check ran when it was left; a value it did not take as
    // typed is told and nothing is sent.
    const NumberCheck c = check_number_field(Txt_20mS_Max_Man, v6195::manual_20ms_rule());
    if (c.outcome != NumberCheck::Outcome::Accepted)
        return;
    const qint64 v = c.parts;
    const WaitCursor hourglass;
    if (!m_link->is_open())
        return;
    const v6195::CalibrationStep& a8 = v6195::step_by_command("A8");
    StepRequests r;
    r.writes << qMakePair(v6195::kRegUnlock, Config::write_unlock_word())
             << qMakePair(v6195::kRegManual20mS, quint16(v));
    r.resultRegister = v6195::kRegManual20mS;
    r.result = control("Txt_Max20mS");
    r.rangeCode = a8.rangeCode;
    r.settleMs = v6195_timing().manual_settle_ms;
    r.line = a8.line;
    if (!step_requests("But_M20mS_Manuell", r))
        return;
    // The manual step shows no box, but its line says OK only for a value
    // within the tolerance.
    const QLineEdit* reference = control(v6195::reference_field(*a8.expectedReference).field);
    const std::optional<double> expected = number_in(reference);
    const std::optional<double> measured = number_in(Txt_Leitwert);
    const bool passed =
        expected && measured &&
        v6195::within_tolerance(*expected * a8.expectedFactor, *measured, a8.tolerance);
    record_step_line(a8.line, reference->text(), passed);
}

void Frm_6195_initialisieren::temperature_point(int index) {
    const auto busy = m_busy.enter();
    if (!busy)
        return;
    Txt_Prot[index]->setText(Txt_Temperatur->text());
    m_temperaturePassed[index] = check_tolerance(kTemperaturePoints[index],
                                                 number_in(Txt_Temperatur), kTemperatureTolerance);
}

void Frm_6195_initialisieren::make_report() {
    const auto busy = m_busy.enter();
    if (!busy)
        return;
    ProtocolLines& lines = shared().exchange.g_protocol_lines;
    const ProtocolLines before = lines;
    {
        const WaitCursor hourglass;
        v6195::ReportHeader h;
        h.when = QDateTime::currentDateTime();
        h.type = control("Txt_Typ")->text();
        h.serial = control("Txt_SerialNumber")->text();
        h.hardware = control("Txt_HwVersion")->text();
        h.firmware = control("Txt_FwVersion")->text();
        h.reg201 = Txt_Reg200[1]->text();
        h.reg202 = Txt_Reg200[2]->text();
        h.reg203 = Txt_Reg200[3]->text();
        for (int i = 0; i < 3; ++i) {
            h.temperature[i] = Txt_Prot[i]->text();
            h.temperaturePassed[i] = m_temperaturePassed[i];
        }
        v6195::fill_report(lines, h);
        FileDialogDefaults& files = shared().files;
        files.g_last_filename = v6195::report_file_name(h.serial);
        files.g_last_pattern = QStringLiteral("*.TXT");
        const QString section = QStringLiteral("Previous Filename");
        settings().save(section, QStringLiteral("Filename"), files.g_last_filename);
        settings().save(section, QStringLiteral("Pattern"), files.g_last_pattern);
    }
    shared().exchange.g_report_written = false;
    window_registry().show_modal_or_explain(QStringLiteral("Frm_SaveFile"), this);
    if (!shared().exchange.g_report_written) {
        // Nothing is ended by a report that was not written: the recorded
        // steps and temperatures stay for the next try, the module stays open.
        lines = before;
        return;
    }
    const WaitCursor hourglass;
    for (int i = 0; i < kMaxReportLines; ++i)
        lines[i].clear();
    for (QLineEdit* f : Txt_Prot)
        f->clear();
    m_temperaturePassed = {};
    if (m_link->is_open()) {
        V6195Sequence run(*m_link, QStringLiteral("Die EEProm Sicherung wurde nicht gesetzt, die "
                                                  "Verbindung bleibt offen."));
        run.write(v6195::kRegLock, 0);
        run.pause(v6195_timing().short_ms);
        // The module keeps its link for another try of the protection word.
        if (!run.ok() || !read_into(run, v6195::kRegLock, control("Txt_Lock")))
            return;
    }
    toggle_link();
}
