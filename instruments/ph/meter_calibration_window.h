#pragma once

#include "common/qt_forward.h"
#include "instruments/calibration/calibration_steps.h"
#include "instruments/calibration/calibration_window.h"
#include "instruments/calibration/output_row.h"

#include <QList>
#include <initializer_list>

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

    // Where a step stands in the grid of steps: its button at `row` and
    // `column`, its box beside it.
    struct StepPlace {
        int step;
        int row;
        int column;
    };
    // Makes the buttons and boxes of the steps and lays them out in a grid,
    // as `places` says, with the room left after the last column.
    QGridLayout* make_step_grid(std::initializer_list<StepPlace> places);
    // The two-point correction of the current output on the two buttons and
    // boxes (each box ten digits wide); once its codes are sent the focus goes
    // to the exit.
    void add_output_row(QPushButton* low, QLineEdit* lowBox, QPushButton* high, QLineEdit* highBox,
                        OutputRow::Spec spec);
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
