/*
 * Adds a serial bar to a calibration window, puts the neutral gain and zero into the run before
 * the lock, and keeps the serial number at closing.
 */
#include "instruments/calibration/serial_bar_window.h"

#include "link/program_run.h"

SerialBarWindow::SerialBarWindow(QWidget* owner, const QString& name, const TextPair& title)
    : CalibrationWindow(owner, name, title) {}

SerialBar& SerialBarWindow::add_serial_bar(SerialBar::Rules rules) {
    m_serial = std::make_unique<SerialBar>(ui, m_busy, std::move(rules));
    return *m_serial;
}

void SerialBarWindow::before_neutral(ProgramRun&) {}

void SerialBarWindow::before_lock(ProgramRun& run) {
    // The hook's commands go into the run ahead of the neutral values.
    before_neutral(run);
    run.command(QStringLiteral("T5"), kNeutralGain);
    run.command(QStringLiteral("T6"), kNeutralZero);
}

void SerialBarWindow::done(int result) {
    // The exit closes by done() as the frame does; the number is kept once.
    if (!m_closed && m_serial) {
        // Set first, so a repeated done() stores nothing again.
        m_closed = true;
        m_serial->remember();
    }
    CalibrationWindow::done(result);
}
