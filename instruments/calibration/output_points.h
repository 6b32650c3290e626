#pragma once

#include "common/qt_forward.h"

#include <QList>
#include <optional>

class Controls;
class StepHighlight;

// The two meter points of a module's current output: "20mA" and "4mA" drive
// the output, the technician types the current the meter then shows into the
// box beside the button, and "Messen" turns the two readings into codes. A
// text that is no number is no reading: the box keeps it, and "Messen" says
// again that it is no number and sends nothing (it never takes it for a
// reading of 0, or for a substitute nobody measured). Every module
// calibration with a current output names, places and checks these the same
// way.
struct OutputPoints {
    QPushButton* But_20mA = nullptr;
    QLineEdit* Txt_20mA = nullptr;
    QPushButton* But_4mA = nullptr;
    QLineEdit* Txt_4mA = nullptr;
    QPushButton* But_Messen = nullptr;

    // The currents last typed into the boxes; none until a number was.
    std::optional<double> reading20;
    std::optional<double> reading4;
    // The box holds a text its check found no number (until the user types
    // a number or the program writes the box).
    bool noNumber20 = false;
    bool noNumber4 = false;

    // The five controls, by their names and captions, in the order the
    // focus moves through them: the two rows, then "Messen".
    void create(Controls& ui);
    // The same in two parts, for a window with steps between the rows and
    // "Messen".
    void create_rows(Controls& ui);
    void create_measure(Controls& ui);
    // The controls the step guidance sets back to normal.
    QList<QWidget*> guided() const;
    // The 20 mA and then the 4 mA row (button, box) from `row` on; returns
    // the row after them.
    int place_rows(QGridLayout* grid, int row) const;
    // The readings lead on: a number in the 20 mA box marks "4mA", one in
    // the 4 mA box marks `after4` (none: the focus stays where the user put
    // it).
    void watch(StepHighlight& steps, QWidget* after4);
    // Before "Messen" computes: true when no box holds a text that is no
    // number. Otherwise that box's check tells it once more (its
    // "Falscheingabe" box), the box takes the focus, and nothing is to be
    // sent.
    bool readings_are_numbers() const;
};
