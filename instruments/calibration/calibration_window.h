#pragma once

#include "common/busy_flag.h"

#include <QDialog>

#include <QtGlobal>
#include <optional>

class Controls;
struct CaptureStep;
class QLabel;
class QLineEdit;

// What the factory-calibration windows do alike. A window's own busy flag
// keeps a second step from starting while one waits for the instrument. Its
// exit button finishes the instrument; closing by the frame sends nothing,
// and Esc does not leave it (Controls::keep_open_on_escape).
class CalibrationWindow : public QDialog {
    Q_OBJECT
protected:
    explicit CalibrationWindow(QWidget* owner);

    // "T8" with the write-unlock word before a step that changes or captures
    // something; its answer is not waited for by the step.
    static void open_changes();
    // Ends the change session with "T7" and closes the window once the
    // instrument took it; the window stays after a failure, so the user can
    // try again.
    void exit_session();
    // The instrument's own standard values ("TD").
    void factory_reset();
    // A capture step that needs nothing else: "T8", then run_capture.
    void capture_unlocked(QLineEdit* box, const CaptureStep& step);
    // The erase dialog, owned by this window.
    void show_erase_dialog();

    // Writes the serial number into its word after "T8"; nothing while the
    // window holds none.
    void write_serial(int word, const std::optional<qint32>& serial);

    // Reads the firmware version word into g_firmware_version and shows it
    // in the label ("FW: V2.20"); after a failed read both stay as they were.
    static void load_firmware(QLabel* label, int word, qint32 demoValue);

    // The heading of the input section ("Konfiguration der Eingangsstufe:"),
    // one of the few texts of these windows that follow the language.
    static QLabel* input_heading(Controls* ui);

    // A box for a captured value: read-only, "AD-Val" until it is first
    // filled, wide enough for `digits` digits.
    static QLineEdit* capture_box(Controls* ui, const QString& name, int digits);

    BusyFlag m_busy;
};
