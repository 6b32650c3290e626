/*
 * Runs the chain of input captures for the pH/rH meter calibrations. make_step_grid() has to come
 * first, since the reads at opening, start_chain() and run_step() all index the buttons and boxes
 * it creates. At opening the stored words are shown; afterwards each successful step enables and
 * focuses the next button, and the last one leads to the widget named by set_after_steps().
 */
#include "instruments/ph/meter_calibration_window.h"

#include "common/controls.h"
#include "common/wait_cursor.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>

MeterCalibrationWindow::MeterCalibrationWindow(QWidget* owner, const QString& name,
                                               const TextPair& title, QList<CaptureStep> steps)
    : CalibrationWindow(owner, name, title), m_steps(std::move(steps)) {}

QGridLayout* MeterCalibrationWindow::make_step_grid(std::initializer_list<StepPlace> places) {
    // Steps, buttons and boxes share one index, so they are created in chain order whatever the
    // order of `places`. Call this once only: a second call would append a second set.
    for (int i = 0; i < m_steps.size(); ++i) {
        const CaptureStep& step = m_steps[i];
        QPushButton* button =
            ui->button(QString::fromUtf8(step.button), QString::fromUtf8(step.caption));
        connect(button, &QPushButton::clicked, this, [this, i] { run_step(i); });
        m_buttons << button;
        m_boxes << capture_box(ui, QString::fromUtf8(step.box), kCaptureBoxDigits);
    }
    auto* grid = new QGridLayout;
    for (const StepPlace& p : places) {
        grid->addWidget(m_buttons[p.step], p.row, p.column);
        grid->addWidget(m_boxes[p.step], p.row, p.column + 1);
    }
    grid->setColumnStretch(4, 1);
    return grid;
}

void MeterCalibrationWindow::add_output_row(QPushButton* low, QLineEdit* lowBox, QPushButton* high,
                                            QLineEdit* highBox, OutputRow::Spec spec) {
    for (QLineEdit* box : {lowBox, highBox})
        box->setMaximumWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("8")) * 10);
    // The window is the parent and so deletes the row. Sharing m_busy keeps an output correction
    // and a capture step from running into each other.
    auto* row = new OutputRow(low, lowBox, high, highBox, std::move(spec), m_busy, this);
    row->on_codes_sent([this] { exit_button()->setFocus(); });
}

void MeterCalibrationWindow::read_steps_at_opening() {
    for (int i = 0; i < m_steps.size(); ++i) {
        if (i == m_steps.size() - 1)
            open_changes();
        read_into(m_boxes[i], m_steps[i].word, m_steps[i].demoAtOpening);
    }
}

// Touches only the first two buttons, so the chain needs at least two steps; the later ones keep
// the state they have.
void MeterCalibrationWindow::start_chain() {
    m_buttons[0]->setEnabled(true);
    m_buttons[1]->setEnabled(false);
}

void MeterCalibrationWindow::run_step(int index) {
    // The guard is held until the method returns, so a click arriving during a capture is dropped.
    const auto busy = m_busy.enter();
    if (!busy)
        return;
    const CaptureStep& step = m_steps[index];
    QLineEdit* box = m_boxes[index];
    {
        const WaitCursor hourglass;
        // A command the meter did not take captured nothing: its error stays
        // in the box, no value read before looks freshly captured, and the
        // chain waits for the step to be repeated. The first read after a
        // capture may still carry the converter's previous value: the second
        // one decides.
        if (!send_capture(box, QString::fromUtf8(step.command)) ||
            !read_into(box, step.word, step.demoAfterStep) ||
            !read_into(box, step.word, step.demoAfterStep))
            return;
    }
    // With five steps, index 3 leads to button 4, and index 4 to m_afterSteps, which may be null.
    QWidget* next = index + 1 < m_buttons.size() ? m_buttons[index + 1] : m_afterSteps;
    if (next) {
        next->setEnabled(true);
        next->setFocus();
    }
}
