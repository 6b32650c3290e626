#pragma once

#include "common/qt_forward.h"
#include "instruments/calibration/calibration_values.h"
#include "instruments/calibration/calibration_window.h"
#include "instruments/calibration/module_entry.h"
#include "instruments/calibration/output_points.h"

#include <QList>
#include <QString>
#include <QtGlobal>
#include <initializer_list>
#include <optional>

class Controls;
class ProgramRun;
class StepHighlight;

// What the V5653 calibration windows share: the guided output and input steps
// (20mA, 4mA, min. and max. Eingang, Messen) and the four tools (raw data
// direct or extrapolated, integration count, read-out, single word), driven
// by the window's table of words, bounds, defaults and demo values. The
// general window fills the table from its targets, the fixed-hardware
// windows from their built-in one.
class LoadCellCalibration : public CalibrationWindow {
    Q_OBJECT
public:
    // One row of the read-out: the word (with the word of its upper half,
    // on 22-bit hardware), its box and its label.
    struct ReadoutRow {
        const char* label;
        const char* caption;
        int word;
        const char* box;
        qint32 demo;
    };

    // The controls a window has beyond those all have.
    struct Layout {
        bool middleCapture = false; // But_EMitte, Txt_EMitte
        QList<ReadoutRow> readout;  // in the order read
    };

    // The table the steps and tools work with, asked at every step.
    struct Profile {
        OutputSetPoints nominal;
        bool wide22 = false; // minimum and maximum over words 1/11 and 2/12
        qint32 rawHigh = 4095;
        qint32 rawDefault = 3800;
        // Demo values of the captures and of the raw read-back (16-bit windows).
        qint32 demoMin = 234;
        qint32 demoMax = 3789;
        qint32 demoRawBack = 3890;
        bool readsCaptures = true;    // the captures are read back
        std::optional<qint32> config; // word 10, written by "Messen"
        bool rawBackToMaxBox = true;  // the raw read-back also shows in Txt_Eingang_Max
    };

    // The read-out rows of `words` in that order, from the one table of every
    // word the module's read-out shows.
    static QList<ReadoutRow> readout_rows(std::initializer_list<int> words);

protected:
    // A derived window ends its constructor with assemble(): build() makes
    // the shared controls, then build_own() the window's own.
    LoadCellCalibration(QWidget* owner, const QString& name, const QString& title,
                        const Layout& layout);

    void build() override;
    virtual void build_own() {}

    virtual Profile profile() const = 0;
    // The window's own part of "20mA" between "T8" and "A3", and after it.
    virtual void before_20mA(ProgramRun&) {}
    virtual void after_20mA() {}

    // Switches the link to two-wire and reopens the port at 19200 baud; the
    // failure box when that fails.
    bool open_link();
    // The first step of a loaded window.
    void start_steps();

    // The left column under the steps, the right column under the tools: a
    // window adds its own controls there.
    QVBoxLayout* m_left;
    QVBoxLayout* m_right;
    StepHighlight* m_steps;

    QPushButton* But_ENull;
    QPushButton* But_GEingang;
    QPushButton* But_EMitte = nullptr;
    OutputPoints m_output;
    QLineEdit* Txt_Eingang_Min;
    QLineEdit* Txt_Eingang_Max;
    QLineEdit* Txt_EMitte = nullptr;
    QLabel* Lbl_Rohdaten;
    QLineEdit* Txt_Eingang_Rohdaten;
    QPushButton* But_Rohdaten;
    QLineEdit* Txt_RohdatenX;
    QLineEdit* Txt_Eichgewicht;
    QLineEdit* Txt_EndGewicht;
    QPushButton* But_RohdatenRechnen;
    QLineEdit* Txt_AnzZyklen;
    QPushButton* But_VIntegrationLesen;
    QPushButton* But_VIntegrationSchreiben;
    QPushButton* But_EEPROMLesen;
    QLineEdit* Lbl_Firmware;
    QLineEdit* Txt_EEAdresse;
    QLineEdit* Txt_EEDaten;
    QPushButton* But_EESchreiben;

private:
    void build_shared();
    QGridLayout* build_step_captures();
    QGroupBox* build_raw_frame();
    QGroupBox* build_integration_frame();
    QGroupBox* build_readout_frame();
    QGroupBox* build_single_word_frame();
    void connect_steps();
    void watch_fields();

    void drive_20mA();
    void drive_4mA();
    void capture(bool maximum);
    void capture_middle();
    void measure();
    void send_raw();
    void compute_raw();
    void read_integration();
    void write_integration();
    void read_out();
    void write_single();

    // A value of the converter: one word, or two on 22-bit hardware.
    bool read_adc(ProgramRun& run, int word, int highWord, qint32 demo, qint32 demoHigh,
                  qint32& value) const;
    void write_adc_max(ProgramRun& run, qint32 value) const;
    // Reads the raw maximum back after a raw write.
    bool read_raw_back(ProgramRun& run, qint32& value) const;
    // After a raw write: reads the raw maximum back and ends the run; the
    // value's text, nothing when a step failed.
    std::optional<QString> finish_with_raw_back(ProgramRun& run) const;
    // The converter maximum in the boxes that show it.
    void show_adc_max(const QString& text);
    // Reads the integration cycles, ends the run and shows them.
    void finish_with_integration(ProgramRun& run);
    // The meter reading's box after its output step: marked, prefilled, the
    // cursor at its end.
    void open_reading(QLineEdit* box, const QString& prefill);
    // False, the run ended, when a step of it failed already.
    static bool going_on(ProgramRun& run);

    ModuleEntry raw_entry() const;
    static ModuleEntry weight_entry();
    static ModuleEntry count_entry();
    static ModuleEntry address_entry();
    static ModuleEntry data_entry();

    Layout m_layout;
    QList<ReadoutRow> m_readout;

    // The values the checks and steps keep; never entered counts as 0.
    qint32 m_adcMin = 0;
    double m_rawEnd = 0;
    double m_rawMeasured = 0;
    double m_reference = 0;
    double m_endWeight = 0;
    double m_address = 0;
    double m_data = 0;
};
