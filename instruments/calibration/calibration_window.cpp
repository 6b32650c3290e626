/*
 * Runs the steps that factory-calibration dialogs share, from building the window to locking the
 * instrument on exit. A derived constructor hands over to assemble(), which calls back into the
 * derived build() and load(). Button clicks then lead to steps that mostly follow one pattern:
 * take the busy flag, collect the commands in a ProgramRun and let finish() settle the result.
 * Only the exit step uses that result, to decide whether the dialog closes.
 */
#include "instruments/calibration/calibration_window.h"

#include "common/config.h"
#include "common/control_type.h"
#include "common/controls.h"
#include "common/link_mode.h"
#include "common/shared.h"
#include "common/status_line.h"
#include "common/wait_cursor.h"
#include "common/window_host.h"
#include "dialogs/frm_initloeschen.h"
#include "instruments/calibration/calibration_steps.h"
#include "instruments/calibration/calibration_values.h"
#include "instruments/calibration/option_frames.h"
#include "link/link.h"
#include "link/program_run.h"
#include "link/word_read.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// Members are initialised in the order of their declaration, so ui and m_busy exist before
// OptionFrames receives them. Moving m_frames above them in the class would hand it members not
// yet constructed.
CalibrationWindow::CalibrationWindow(QWidget* owner, const QString& name, const TextPair& title)
    : QDialog(owner), ui(new Controls(this)), m_frames(new OptionFrames(ui, m_busy)) {
    ui->name_window(name, title);
}

// Calls the pure virtual build() and load(), so it can't move into the base constructor, where the
// derived overrides are not yet in effect. load() needs the controls that build() makes.
void CalibrationWindow::assemble(const Placement& placement) {
    build();
    ui->keep_open_on_escape();
    load();
    // Sized once the opening decided which controls show: a window that hides
    // some (the V5307's) is no higher than what it shows.
    ui->place(placement.offsetTwips, placement.sizeTwips);
}

// --- End block ----------------------------------------------------------------

QPushButton* CalibrationWindow::add_standard_values_button(const TextPair& tip) {
    m_standard = ui->button(QStringLiteral("But_Standartwerte"), "Standartwerte", tip);
    connect(m_standard, &QPushButton::clicked, this, &CalibrationWindow::standard_values);
    return m_standard;
}

void CalibrationWindow::add_end_buttons(const QString& eraseName, const TextPair& eraseCaption,
                                        BeforeErase before) {
    m_erase = ui->button(eraseName, eraseCaption);
    add_exit_button(QStringLiteral("But_Beenden"), {"&Beenden", "E&xit"});
    // `before` is copied into the handler because the click comes long after this method has
    // returned.
    connect(m_erase, &QPushButton::clicked, this, [this, before] {
        if (before == BeforeErase::OpenChanges)
            open_changes();
        show_erase_dialog();
    });
}

QPushButton* CalibrationWindow::add_exit_button(const QString& name, const TextPair& caption) {
    m_exit = ui->button(name, caption);
    connect(m_exit, &QPushButton::clicked, this, &CalibrationWindow::exit_session);
    return m_exit;
}

QList<QPushButton*> CalibrationWindow::end_buttons() const {
    QList<QPushButton*> buttons;
    // The order is fixed here, whatever order the buttons were made in; a button the window never
    // added is still null and is left out.
    for (QPushButton* b : {m_standard, m_erase, m_exit})
        if (b)
            buttons << b;
    return buttons;
}

void CalibrationWindow::lay_out_end_buttons(QBoxLayout* line) const {
    // Only in a row are the buttons pushed to the bottom edge. In a column the empty alignment
    // lets them fill the width.
    const bool row = line->direction() == QBoxLayout::LeftToRight ||
                     line->direction() == QBoxLayout::RightToLeft;
    line->addStretch();
    for (QPushButton* b : end_buttons())
        line->addWidget(b, 0, row ? Qt::AlignBottom : Qt::Alignment());
}

// --- Firmware -------------------------------------------------------------------

QLabel* CalibrationWindow::add_firmware_label(const QString& name, const TextPair& initial) {
    m_firmware = ui->label(name, initial);
    return m_firmware;
}

void CalibrationWindow::load_firmware(int word, qint32 demoValue) {
    // A failure is reported nowhere. The early return leaves the shared version and the label
    // untouched, so the two keep matching.
    const std::optional<qint32> version = read_word_value(word, demoValue, ReadFailure::nowhere());
    if (!version)
        return;
    shared().instrument.g_firmware_version = *version;
    if (m_firmware)
        m_firmware->setText(firmware_label(*version));
}

// --- Session steps --------------------------------------------------------------

void CalibrationWindow::open_changes() {
    link().send_command(kUnlockCommand, Config::write_unlock_word(), 0);
}

void CalibrationWindow::before_lock(ProgramRun&) {}

void CalibrationWindow::exit_session() {
    // The token holds the flag until the method returns, so a click that arrives while the lock
    // command waits finds it taken and does nothing.
    const auto busy = m_busy.enter();
    if (!busy)
        return;
    ProgramRun run;
    // The override adds its commands to the same run as the lock, so finish() judges them together
    // and accept() is reached only when it reports success.
    before_lock(run);
    run.lock();
    if (run.finish())
        accept();
}

void CalibrationWindow::standard_values() {
    const auto busy = m_busy.enter();
    if (!busy)
        return;
    ProgramRun run;
    run.command(QStringLiteral("TD"), 0);
    run.finish();
}

std::optional<qint32> CalibrationWindow::read_serial(int word, QLineEdit* box) {
    const std::optional<qint32> serial = read_word_value(
        word, 0, ReadFailure::status([box](const QString& error) { show_line(box, error); }));
    if (!serial)
        return std::nullopt;
    // The box and the result may differ: read_back_text can replace the number by its offline
    // text, while the caller still gets the number.
    box->setText(read_back_text(serial_text(*serial & 0xFFFF)));
    // Returned unsigned, as write_serial passes it on: a reply of -2 becomes 65534.
    return *serial & 0xFFFF;
}

void CalibrationWindow::write_serial(int word, const std::optional<qint32>& serial) {
    // Tested before the flag is taken and before the unlock, so a window without a serial number
    // sends nothing at all.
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

QLabel* CalibrationWindow::input_heading(Controls* ui) {
    return in_bold(ui->label(QStringLiteral("Lbl_Eingang"),
                             {"Konfiguration der Eingangsstufe:", "Configuration input circuit:"}));
}

void CalibrationWindow::capture_unlocked(QLineEdit* box, const CaptureStep& step) {
    const auto busy = m_busy.enter();
    if (!busy)
        return;
    // Shown until the method returns, so it covers both the unlock and the capture with its
    // read-back.
    const WaitCursor hourglass;
    open_changes();
    run_capture(box, step);
}

void CalibrationWindow::show_erase_dialog() {
    window_host().showModal(new Frm_Initloeschen(this));
}

QLineEdit* CalibrationWindow::capture_box(Controls* ui, const QString& name, int digits,
                                          WhyFailed why) {
    QLineEdit* box = ui->field(name);
    box->setReadOnly(true);
    // The width is measured with a run of eights, one per digit; three digits reserve room for
    // "888". With WhyFailed::Whole the link's failure texts are measured too.
    make_room(box, {QString(digits, QLatin1Char('8'))});
    if (why == WhyFailed::Whole)
        make_room(box, Link::failure_texts());
    box->setText(QStringLiteral("AD-Val"));
    return box;
}
