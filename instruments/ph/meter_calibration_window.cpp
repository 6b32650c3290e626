#include "instruments/ph/meter_calibration_window.h"

#include "common/controls.h"
#include "common/wait_cursor.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>

namespace {
// The converter values are 16-bit words.
constexpr int kBoxDigits = 8;
} // namespace

MeterCalibrationWindow::MeterCalibrationWindow(QWidget* owner, const QString& name,
                                               const TextPair& title, QList<CaptureStep> steps)
    : CalibrationWindow(owner, name, title), m_steps(std::move(steps)) {}

void MeterCalibrationWindow::make_steps() {
    for (int i = 0; i < m_steps.size(); ++i) {
        const CaptureStep& step = m_steps[i];
        QPushButton* button =
            ui->button(QString::fromUtf8(step.button), QString::fromUtf8(step.caption));
        connect(button, &QPushButton::clicked, this, [this, i] { run_step(i); });
        m_buttons << button;
        m_boxes << capture_box(ui, QString::fromUtf8(step.box), kBoxDigits);
    }
}

void MeterCalibrationWindow::add_step(QGridLayout* grid, int index, int row, int column) const {
    grid->addWidget(m_buttons[index], row, column);
    grid->addWidget(m_boxes[index], row, column + 1);
}

void MeterCalibrationWindow::read_steps_at_opening() {
    for (int i = 0; i < m_steps.size(); ++i) {
        if (i == m_steps.size() - 1)
            open_changes();
        read_into(m_boxes[i], m_steps[i].word, m_steps[i].demoAtOpening);
    }
}

void MeterCalibrationWindow::start_chain() {
    m_buttons[0]->setEnabled(true);
    m_buttons[1]->setEnabled(false);
}

void MeterCalibrationWindow::run_step(int index) {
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
    QWidget* next = index + 1 < m_buttons.size() ? m_buttons[index + 1] : m_afterSteps;
    if (next) {
        next->setEnabled(true);
        next->setFocus();
    }
}
