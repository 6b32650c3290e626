#include "instruments/calibration/calibration_window.h"

#include "common/config.h"
#include "common/controls.h"
#include "common/shared.h"
#include "common/wait_cursor.h"
#include "common/window_host.h"
#include "dialogs/frm_initloeschen.h"
#include "instruments/calibration/calibration_steps.h"
#include "instruments/calibration/calibration_values.h"
#include "link/link.h"
#include "link/program_run.h"

#include <QLabel>
#include <QLineEdit>

CalibrationWindow::CalibrationWindow(QWidget* owner) : QDialog(owner) {}

void CalibrationWindow::open_changes() {
    link().send_command(QStringLiteral("T8"), Config::write_unlock_word(), 0);
}

void CalibrationWindow::exit_session() {
    const auto busy = m_busy.enter();
    if (!busy)
        return;
    ProgramRun run;
    run.lock();
    if (run.finish())
        accept();
}

void CalibrationWindow::factory_reset() {
    const auto busy = m_busy.enter();
    if (!busy)
        return;
    ProgramRun run;
    run.command(QStringLiteral("TD"), 0);
    run.finish();
}

void CalibrationWindow::write_serial(int word, const std::optional<qint32>& serial) {
    if (!serial)
        return;
    const auto busy = m_busy.enter();
    if (!busy)
        return;
    ProgramRun run;
    run.unlock();
    run.write(word, *serial);
    run.finish();
}

void CalibrationWindow::load_firmware(QLabel* label, int word, qint32 demoValue) {
    if (!link().read_word(word, demoValue))
        return;
    shared().instrument.g_firmware_version = shared().link.g_reply_value;
    label->setText(firmware_label(shared().link.g_reply_value));
}

QLabel* CalibrationWindow::input_heading(Controls* ui) {
    QLabel* heading = ui->label(QStringLiteral("Lbl_Eingang"), {"Konfiguration der Eingangsstufe:",
                                                                "Configuration input circuit:"});
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    return heading;
}

void CalibrationWindow::capture_unlocked(QLineEdit* box, const CaptureStep& step) {
    const auto busy = m_busy.enter();
    if (!busy)
        return;
    const WaitCursor hourglass;
    open_changes();
    run_capture(box, step);
}

void CalibrationWindow::show_erase_dialog() {
    window_host().showModal(new Frm_Initloeschen(this));
}

QLineEdit* CalibrationWindow::capture_box(Controls* ui, const QString& name, int digits) {
    QLineEdit* box = ui->field(name);
    box->setReadOnly(true);
    box->setMinimumWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("8")) * digits);
    box->setText(QStringLiteral("AD-Val"));
    return box;
}
