#pragma once

#include "instruments/calibration/calibration_window.h"
#include "instruments/calibration/serial_bar.h"

#include <QtGlobal>
#include <memory>

// The base of the calibration windows that give the serial number by a scroll
// bar (SerialBar). Such a window keeps the number given or found in it as the
// last one used once, when it closes, by its exit or by the frame. Its exit
// leaves the instrument with gain 100.00 % ("T5") and zero 0 ("T6"), after
// what the window writes of its own and before the lock.
class SerialBarWindow : public CalibrationWindow {
    Q_OBJECT
public:
    void done(int result) override;

protected:
    SerialBarWindow(QWidget* owner, const QString& name, const TextPair& title);

    // Makes the bar and its box with the window's controls; build() places
    // them.
    SerialBar& add_serial_bar(SerialBar::Rules rules);
    SerialBar& serial_bar() const { return *m_serial; }

    // What the window writes at the exit before gain and zero are set
    // neutral; nothing unless it needs it. A failed step keeps the window
    // open and sends nothing more.
    virtual void before_neutral(ProgramRun& run);

private:
    void before_lock(ProgramRun& run) final;

    static constexpr qint32 kNeutralGain = 10000; // 100.00 %
    static constexpr qint32 kNeutralZero = 0;

    std::unique_ptr<SerialBar> m_serial;
    bool m_closed = false;
};
