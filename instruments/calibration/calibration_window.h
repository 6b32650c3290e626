#pragma once

#include "common/busy_flag.h"
#include "common/qt_forward.h"
#include "common/texts.h"

#include <QDialog>
#include <QList>
#include <QSize>
#include <QString>

#include <QtGlobal>
#include <optional>

class Controls;
struct CaptureStep;
class OptionFrames;
class ProgramRun;

// The base of every factory-calibration window.
//
// A derived window supplies:
// - its object name and caption, given to this constructor;
// - build(): makes its controls with `ui` and lays them out in ui->layout();
//   its firmware label and its end buttons it makes with add_firmware_label()
//   and add_end_buttons() where they stand in its tab order, and lays the
//   buttons out with lay_out_end_buttons();
// - load(): what it reads (and repairs) when it opens;
// - as the last step of its constructor, assemble() with its place and size.
// Where the instrument wants more than "T7" at the end, it overrides
// before_lock(); where "Standartwerte" is more than "TD", standard_values().
//
// The base makes the window's Controls and option frames, names the window,
// keeps it open on Esc (Controls::keep_open_on_escape) and, in assemble(),
// builds, loads and places it in that order. Its busy flag keeps a second step
// from starting while one waits for the instrument. "Beenden" ends the change
// session with "T7" and closes the window; closing by the frame sends nothing.
class CalibrationWindow : public QDialog {
    Q_OBJECT
protected:
    CalibrationWindow(QWidget* owner, const QString& name, const TextPair& title);

    // Where the window opens, right of and below the main window, and its size
    // (twips; never smaller than its controls need).
    struct Placement {
        int offsetTwips = 600;
        QSize sizeTwips;
    };
    // Builds, loads and places the window: the last step of a derived
    // constructor.
    void assemble(const Placement& placement);

    virtual void build() = 0;
    virtual void load() = 0;

    // The end block: "Standartwerte" where the window has it, then the erase
    // button and "Beenden" ("E&xit"), in this tab order. The generations spell
    // the erase button differently, so its name and caption are given. A
    // window that opens no change session when it loads opens one before the
    // erase dialog, which sends none of its own.
    QPushButton* add_standard_values_button(const TextPair& tip = {});
    enum class BeforeErase { Nothing, OpenChanges };
    void add_end_buttons(const QString& eraseName, const TextPair& eraseCaption,
                         BeforeErase before = BeforeErase::Nothing);
    // The exit alone, for a window without the erase dialog, named and
    // captioned as that window has it; it ends the change session as
    // "Beenden" does.
    QPushButton* add_exit_button(const QString& name, const TextPair& caption);
    // Appends a stretch and the end buttons to a row (at its bottom, beside a
    // taller frame) or to a column.
    void lay_out_end_buttons(QBoxLayout* line) const;
    QPushButton* exit_button() const { return m_exit; }

    // The label that shows the firmware version, `initial` until the window
    // fills it (load_firmware, or a window's own format).
    QLabel* add_firmware_label(const QString& name, const TextPair& initial = {});
    // Reads the firmware version word into g_firmware_version and shows it
    // in the firmware label ("FW: V2.20"); after a failed read both stay as
    // they were.
    void load_firmware(int word, qint32 demoValue);

    // "T8" with the write-unlock word before a step that changes or captures
    // something; its answer is not waited for by the step.
    static void open_changes();
    // The instrument's own standard values ("TD"), behind "Standartwerte".
    virtual void standard_values();
    // What the exit sends before it locks the instrument with "T7"; nothing
    // unless a window needs it. A failed step keeps the window open.
    virtual void before_lock(ProgramRun& run);
    // A capture step that needs nothing else: "T8", then run_capture.
    void capture_unlocked(QLineEdit* box, const CaptureStep& step);

    // Reads the serial number, one unsigned word, into `box` (serial_text;
    // "Demo" while the link works offline); a failed read shows why in the
    // box and gives nothing to write.
    static std::optional<qint32> read_serial(int word, QLineEdit* box);
    // Writes the serial number into its word after "T8"; nothing while the
    // window holds none.
    void write_serial(int word, const std::optional<qint32>& serial);

    // The heading of the input section ("Konfiguration der Eingangsstufe:"),
    // one of the few texts of these windows that follow the language.
    static QLabel* input_heading(Controls* ui);

    // How a capture box shows why a step failed: whole, or, in a window with
    // more boxes side by side than a laptop screen has room for at that
    // width, elided with the whole text in its tooltip.
    enum class WhyFailed { Whole, Elided };
    // A box for a captured value: read-only, "AD-Val" until it is first
    // filled, wide enough for `digits` digits and, where `why` says so, for
    // why a step failed.
    static QLineEdit* capture_box(Controls* ui, const QString& name, int digits,
                                  WhyFailed why = WhyFailed::Whole);
    // The digits of a box for a 16-bit converter value.
    static constexpr int kCaptureBoxDigits = 8;

    Controls* const ui;
    // Every step a window adds enters it first (`const auto busy =
    // m_busy.enter(); if (!busy) return;`).
    BusyFlag m_busy;
    // The window's type and option frames, where it has any.
    OptionFrames* const m_frames;

private:
    // Ends the change session with "T7" and closes the window once the
    // instrument took it; the window stays after a failure, so the user can
    // try again.
    void exit_session();
    // The erase dialog, owned by this window.
    void show_erase_dialog();
    QList<QPushButton*> end_buttons() const;

    QLabel* m_firmware = nullptr;
    QPushButton* m_standard = nullptr;
    QPushButton* m_erase = nullptr;
    QPushButton* m_exit = nullptr;
};
