#pragma once

#include "common/qt_forward.h"
#include "instruments/calibration/calibration_window.h"
#include "instruments/calibration/module_entry.h"
#include "instruments/calibration/refusal.h"
#include "instruments/calibration/step_controls.h"
#include "instruments/modules/sensor_module_codes.h"

#include <QList>
#include <QString>
#include <QtGlobal>
#include <optional>

class StepHighlight;

// What the V5583 sensor-module calibration windows share: the load at 19200
// baud two-wire, the output-point step, the meter readings that lead on to
// the next step, the input captures and the two-point "Messen". A window
// makes its controls, names its step controls with set_steps() and wires
// each piece to its own table.
class SensorModuleWindow : public CalibrationWindow {
    Q_OBJECT
public:
    // What a point and a capture have alike: the button sends the command
    // (`demo` stands for the module's reply offline) and the box shows what
    // follows.
    struct Step {
        QPushButton* button = nullptr;
        QLineEdit* box = nullptr;
        QString command;
        qint32 demo = 0;
    };

    // An output point: the button drives the output with the point's code and
    // opens its box for the meter reading.
    struct Point : Step {
        qint32 code = 0;
        QString prefill;
    };

    // An input capture: the module takes the signal at its input as the
    // word's value; the box shows the word read back.
    struct Capture : Step {
        int word = 0;
        QWidget* next = nullptr;
    };

    // A step as a window's table gives it: its controls and command, and
    // the module's reply offline.
    struct StepText : StepControls {
        qint32 demo;
    };
    // The two points of a current output, alike in every window that
    // calibrates one.
    static constexpr StepControls kPoint20mA{"But_20mA", "20mA", "Txt_20mA", "A3"};
    static constexpr StepControls kPoint4mA{"But_4mA", "4mA", "Txt_4mA", "A2"};
    struct PointText {
        StepText step;
        qint32 code;
        const char* prefill;
    };
    // A point as a window's table gives it, with the check of its reading.
    struct PointRow {
        PointText text;
        ModuleEntry entry;
    };
    struct CaptureText {
        StepText step;
        int word;
    };

    // A reading that "Messen" accepts: outside it, the box and nothing sent.
    struct Tolerance {
        double low = 0;
        double high = 0;
        Refusal refusal;
    };

protected:
    SensorModuleWindow(QWidget* owner, const QString& name, const TextPair& title);

    // Reopens the port at "19200,N,8,1" (nothing without a port) and then
    // switches to two-wire; a port that will not open is told and the window
    // stays usable without two-wire.
    bool prepare_port();

    // The step buttons and the point boxes whose highlight the steps reset.
    void set_steps(const QList<QWidget*>& controls);
    StepHighlight& steps() { return *m_steps; }

    // "T8", then the point's command with its code; the point's box gets its
    // prefill, the highlight and the focus. False when the module did not
    // take it.
    bool drive_point(const Point& point);

    // The box of a point: a meter reading checked when it is left, which
    // marks `next` (where given) once a number stands in it. The reading
    // kept is what the box then shows the value of.
    void watch_reading(QLineEdit* box, const ModuleEntry& entry, QWidget* next,
                       std::optional<double>& reading);

    // "T8", the capture command ("Sende A0", or "Fehler" when the module did
    // not take it), the module's settling time, then the word read back and
    // shown between -1 and 16384; `next` is marked.
    void capture(const Capture& step);

    // A reading outside its band shows the band's box; true when inside.
    static bool within(const Tolerance& band, double reading);
    // Why "Messen" computed no codes, in a box; true when there are codes.
    static bool codes_fit(OutputCorrection::Outcome outcome);

    // The two-point "Messen" of the mA and pH outputs: the two readings
    // (a missing one counting as 0) checked against their bands, low first,
    // the codes sent with the low and high command, then "T7". True when the
    // module took them all.
    bool send_output_codes(const SensorOutput& output, const std::optional<double>& lowReading,
                           const std::optional<double>& highReading, const Tolerance& lowBand,
                           const Tolerance& highBand, const QString& lowCommand,
                           const QString& highCommand);

    // A row of a point or capture: the button and its box.
    static void add_row(QGridLayout* grid, QPushButton* button, QLineEdit* box);
    // Makes a point's button and box and adds them as the grid's next row.
    Point add_point(QGridLayout* grid, const PointText& text);
    // The same for a capture, its box read-only; `next` is the window's to set.
    Capture add_capture(QGridLayout* grid, const CaptureText& text);

private:
    // The step's button and box as the grid's next row, and its command.
    void add_step(QGridLayout* grid, const StepText& text, Step& step);

    StepHighlight* m_steps = nullptr;
};
