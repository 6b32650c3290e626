#pragma once

#include "common/qt_forward.h"
#include "instruments/calibration/step_highlight.h"

#include <array>
#include <memory>
#include <optional>

class BusyFlag;
class Controls;

// The two-point calibration of the V7537 output stage, as the V7537 and the
// V6203/V7203 calibration windows run it (the windows only place the
// controls). A step button drives its point's nominal code and opens the
// point's box for the meter reading, marked in cyan. The zero point's reading
// leads on to the full-scale step; the full-scale reading computes both codes
// of the pair, writes them, stopping at a command the instrument did not take,
// and shows what the instrument then holds. Once a pair's codes are written
// its step is over: leaving a box again, which now shows a code, computes
// nothing. A step whose commands did not reach the instrument (a failure, or
// the link working offline) opens no box and writes no codes: the step stays.
class OutputStage7537 {
public:
    static constexpr int kPoints = 6;

    // Makes the labels, step buttons and boxes (named after the points' steps)
    // with `ui`; a step waits while `busy` is up.
    OutputStage7537(Controls* ui, BusyFlag& busy);

    QLabel* label(int point) const { return m_labels[point]; }
    QPushButton* button(int point) const { return m_buttons[point]; }
    QLineEdit* box(int point) const { return m_boxes[point]; }

    // Reads the six code words in the order of their addresses and shows each
    // in its box as an unsigned number (a failed read shows the link's error).
    void show_stored_codes();

private:
    void start_step(int point);
    void take_reading(int point);
    bool write_pair(int pair);

    BusyFlag& m_busy;
    std::array<QLabel*, kPoints> m_labels{};
    std::array<QPushButton*, kPoints> m_buttons{};
    std::array<QLineEdit*, kPoints> m_boxes{};
    std::unique_ptr<StepHighlight> m_highlight;
    // The point whose box takes a reading when it loses the focus: none at
    // opening and once its pair's codes were written.
    std::optional<int> m_step;
    std::array<double, kPoints> m_readings{}; // a value never typed counts as 0
};
