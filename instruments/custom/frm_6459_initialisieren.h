#pragma once

#include "common/busy_flag.h"
#include "common/qt_forward.h"
#include "instruments/calibration/output_points.h"
#include "instruments/custom/v6459_model.h"

#include <QDialog>
#include <QHash>
#include <QList>
#include <functional>
#include <optional>

class Controls;
class ProgramRun;
class StepHighlight;

// The factory initialisation of the V6459 pH measuring amplifier, over the
// two-wire line at 19200 baud: its parameter words written and read back, the
// output, input and temperature calibration, measurements, and the check and
// read-out of its parameter memory. Every button is one short exchange; one
// runs at a time. German only.
class Frm_6459_Initialisieren : public QDialog {
    Q_OBJECT
public:
    explicit Frm_6459_Initialisieren(QWidget* owner);
    ~Frm_6459_Initialisieren() override;

private:
    // Building (frm_6459_initialisieren.cpp).
    QLayout* build_parameters();
    QPushButton* parameter_button(QGridLayout* grid, int row, const char* buttonName,
                                  const char* caption, const char* boxName, int column = 0);
    void add_parameter(QGridLayout* grid, int row, const char* name, int column = 0);
    int add_type_parameters(QGridLayout* grid);
    int add_calibration_parameters(QGridLayout* grid, int row);
    QLayout* build_calibration();
    QLayout* build_measurements();
    QLayout* build_memory_check();
    QLayout* build_readout();
    void load();

    // Parameter words.
    void write_parameter(const v6459::ParameterStep& step);
    void write_range(const v6459::RangeStep& step);
    void watch_entries();
    // The entry as the value to send, or nothing after the box that refuses it.
    std::optional<qint32> entry_value(QLineEdit* box, int scale) const;
    // The entry's value (x `scale`) goes in by `write` after "T8"; a second
    // later `word` is read back into the box as readback_text shows it. A
    // refused entry sends nothing; after a failed write nothing is read.
    void write_and_read_back(QLineEdit* entry, int scale, int word,
                             const std::function<bool(ProgramRun&, qint32)>& write, double low,
                             double below, int divisor);

    // Calibration steps (frm_6459_calibration.cpp).
    void drive(bool twenty);
    void measure_output();
    void capture(const v6459::CaptureStep& step);
    void measurement(const v6459::Measurement& m);
    void clear_measurements();
    void set_pwm();
    void watch_readings();

    // Parameter memory (frm_6459_memory.cpp).
    void check_init();
    void init_eeprom();
    void get_eeprom();
    void clear_data();
    void warm_start();
    void eeprom_tool();

    QLineEdit* box(const char* name) const;
    QPushButton* button(const char* name) const;

    Controls* ui;
    BusyFlag m_busy;
    StepHighlight* m_steps = nullptr;

    // A reading not typed counts as 0 in the output codes.
    OutputPoints m_output;
    QLineEdit* Txt_PWM = nullptr;
    QFrame* Ind_init_status = nullptr;
    QLineEdit* Txt_init_EEPROM = nullptr;
    QList<QLineEdit*> Txt_EEPROM;
};
