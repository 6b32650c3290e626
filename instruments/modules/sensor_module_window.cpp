/*
 * Takes a sensor module through its calibration: points are driven, meter readings collected, and
 * output codes computed and sent. Exchanges with the module go through a ProgramRun, and a step
 * moves the highlight on only after its run finished well. The readings live in optionals owned by
 * the derived window, filled by watch_reading() and later handed to send_output_codes().
 * set_steps() has to run first, because the point, reading and capture functions dereference
 * m_steps without a test. Driving, capturing and sending share m_busy, which each of them enters
 * before touching the link.
 */
#include "instruments/modules/sensor_module_window.h"

#include "common/controls.h"
#include "common/entry_checks.h"
#include "common/link_mode.h"
#include "common/shared.h"
#include "instruments/calibration/calibration_steps.h"
#include "instruments/calibration/module_waits.h"
#include "instruments/calibration/refusal.h"
#include "instruments/calibration/step_highlight.h"
#include "link/link.h"
#include "link/port_mode.h"
#include "link/program_run.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>

namespace {

constexpr qint32 kCaptureReadDemo = 33;
// The module takes its input signal after the capture command for this long.
constexpr int kCaptureSettleMs = 2000;

} // namespace

SensorModuleWindow::SensorModuleWindow(QWidget* owner, const QString& name, const TextPair& title)
    : CalibrationWindow(owner, name, title) {}

bool SensorModuleWindow::prepare_port() {
    if (!reopen_port_or_tell(kSettings19200))
        return false;
    // Set only after the port has reopened; the early return on failure leaves the shared flag as
    // it was.
    shared().link.g_two_wire_mode = true;
    return true;
}

void SensorModuleWindow::set_steps(const QList<QWidget*>& controls) {
    delete m_steps;
    m_steps = new StepHighlight(controls);
    connect(this, &QObject::destroyed, [steps = m_steps] { delete steps; });
}

bool SensorModuleWindow::drive_point(const Point& point) {
    // The guard is held until the function returns. When enter() yields none, the step ends before
    // anything is sent.
    const auto busy = m_busy.enter();
    if (!busy)
        return false;
    ProgramRun run;
    run.unlock();
    run.command(point.command, point.code, point.demo);
    // Offline the output was not driven: there is no reading to take.
    if (!finish_step(run))
        return false;
    // Reached only when the module took the step, so a failed one leaves highlight and box text as
    // they were.
    m_steps->mark(point.box);
    point.box->setText(point.prefill);
    point.box->setCursorPosition(static_cast<int>(point.prefill.size()));
    return true;
}

// The callback keeps a reference to `reading` and writes through it at later checks, so the
// optional must live as long as the box: a member of the window, not a local.
void SensorModuleWindow::watch_reading(QLineEdit* box, const ModuleEntry& entry, QWidget* next,
                                       std::optional<double>& reading) {
    watch_module_reading(box, entry, *m_steps, next,
                         [&reading](const ModuleCheck& c) { reading = c.value; });
}

void SensorModuleWindow::capture(const Capture& step) {
    const auto busy = m_busy.enter();
    if (!busy)
        return;
    // Offline nothing is captured, and the step does not go on.
    if (link_offline()) {
        // With no module to answer, the box gets the text of an empty read-back and `next` stays
        // unmarked.
        show_normal(step.box, read_back_text({}));
        return;
    }
    ProgramRun run;
    run.unlock();
    const bool taken = run.command(step.command, 0, step.demo);
    step.box->setText(taken ? QStringLiteral("Sende %1").arg(step.command)
                            : QStringLiteral("Fehler"));
    // A module that did not take the command captured nothing: reading the
    // word would show an older value as if it had just been captured.
    if (!run.finish())
        return;
    // The wait stands between two separate runs: the capture must be finished before the settling
    // time starts, and the word is read only after it. A read that fails leaves "Sende ..." in the
    // box.
    wait_ms(kCaptureSettleMs);
    ProgramRun read;
    if (!read.read(step.word, kCaptureReadDemo) || !read.finish())
        return;
    // The reply sits in shared link state that another exchange may overwrite, so it is copied
    // right after the read succeeded.
    EntryValue value = double(shared().link.g_reply_value);
    // A word of 20000 shows as 16384 and one of -5 as -1, while 0 stays 0.
    step.box->setText(QString::number(clamp_value(value, 0, 16384, -1, 16384)));
    m_steps->mark(step.next);
}

// Both limits belong to the band. A NaN fails both comparisons and is refused.
bool SensorModuleWindow::within(const Tolerance& band, double reading) {
    if (reading >= band.low && reading <= band.high)
        return true;
    tell_refusal(band.refusal);
    return false;
}

bool SensorModuleWindow::codes_fit(OutputCorrection::Outcome outcome) {
    if (outcome == OutputCorrection::Outcome::Codes)
        return true;
    tell_refusal(correction_refusal(outcome, QStringLiteral("Messen")));
    return false;
}

bool SensorModuleWindow::send_output_codes(const SensorOutput& output,
                                           const std::optional<double>& lowReading,
                                           const std::optional<double>& highReading,
                                           const Tolerance& lowBand, const Tolerance& highBand,
                                           const QString& lowCommand, const QString& highCommand) {
    const auto busy = m_busy.enter();
    if (!busy)
        return false;
    const double low = lowReading.value_or(0);
    const double high = highReading.value_or(0);
    // The first refusal ends the test, so two bad readings show one box. A missing reading,
    // counted as 0, passes only where its band includes 0.
    if (!within(lowBand, low) || !within(highBand, high))
        return false;
    // For the 4 to 20 mA output, readings of 4.1 and 19.9 become 0.1 and 15.9 on the scale; q is
    // 15.8 / 3200 = 0.0049375, the low code 229.75, sent as 230, and the high code 3470.25, sent
    // as 3470.
    const OutputCorrection codes = sensor_output_codes(output, low, high);
    if (!codes_fit(codes.outcome))
        return false;
    // Opened only after all checks passed, so a refusal sends nothing. The lock follows both
    // codes.
    ProgramRun run;
    run.command(lowCommand, codes.lowCode);
    run.command(highCommand, codes.highCode);
    run.lock();
    return run.finish();
}

void SensorModuleWindow::add_row(QGridLayout* grid, QPushButton* button, QLineEdit* box) {
    // An empty QGridLayout already counts one row, so the first pair lands in row 1.
    const int row = grid->rowCount();
    grid->addWidget(button, row, 0);
    grid->addWidget(box, row, 1);
}

// Fills the part that points and captures have in common, through the base reference; the callers
// then add their own fields.
void SensorModuleWindow::add_step(QGridLayout* grid, const StepText& text, Step& step) {
    step.button = ui->button(QString::fromUtf8(text.button), text.caption);
    step.box = ui->field(QString::fromUtf8(text.box));
    step.command = QString::fromUtf8(text.command);
    step.demo = text.demo;
    add_row(grid, step.button, step.box);
}

SensorModuleWindow::Point SensorModuleWindow::add_point(QGridLayout* grid, const PointText& text) {
    Point p;
    add_step(grid, text.step, p);
    p.code = text.code;
    p.prefill = QString::fromUtf8(text.prefill);
    return p;
}

SensorModuleWindow::Capture SensorModuleWindow::add_capture(QGridLayout* grid,
                                                            const CaptureText& text) {
    Capture c;
    add_step(grid, text.step, c);
    c.box->setReadOnly(true);
    c.word = text.word;
    return c;
}
