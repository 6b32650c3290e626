#pragma once

#include "instruments/calibration/calibration_steps.h"
#include "instruments/calibration/calibration_window.h"

#include <QList>

class QGridLayout;
class QLineEdit;
class QPushButton;

// What the factory calibrations of the two pH/rH meter generations share:
// the chain of input steps, in which each finished step hands the focus to the
// next button so that the technician walks it with Enter, and the boxes that
// show the converter values read at opening.
class MeterCalibrationWindow : public CalibrationWindow {
    Q_OBJECT
protected:
    // `steps` in chain order; the last one is the Pt100 at 100 °C.
    MeterCalibrationWindow(QWidget* owner, const QString& name, const TextPair& title,
                           QList<CaptureStep> steps);

    // Makes the buttons and boxes of the steps (the window lays them out).
    void make_steps();
    // Puts step `index` into a grid at `row`, its button in `column` and its
    // box beside it.
    void add_step(QGridLayout* grid, int index, int row, int column) const;
    // Where the focus goes after the last step.
    void set_after_steps(QWidget* next) { m_afterSteps = next; }

    // Reads the steps' words into their boxes, in chain order; the change
    // session opens ("T8") before the last one.
    void read_steps_at_opening();
    // Only the first step is offered before the second: the chain starts at
    // -1000 mV.
    void start_chain();

    QLineEdit* step_box(int index) const { return m_boxes[index]; }

private:
    void run_step(int index);

    QList<CaptureStep> m_steps;
    QList<QPushButton*> m_buttons;
    QList<QLineEdit*> m_boxes;
    QWidget* m_afterSteps = nullptr;
};
