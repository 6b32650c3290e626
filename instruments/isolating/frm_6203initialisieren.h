#pragma once

#include "common/qt_forward.h"
#include "instruments/calibration/serial_bar_window.h"
#include "instruments/isolating/output_stage_7537.h"

#include <QList>
#include <array>
#include <memory>
#include <optional>

// Factory calibration of the V6203 and V7203 isolating amplifiers: the input
// captures of the four input ranges and the temperature points, the two-point
// calibration of the three output ranges (each step drives a fixed code, the
// meter reading is typed, the full-scale step computes and sends both codes),
// the device type, converter, increment, sensor and potentiometer options,
// the serial number from a scroll bar ("T3"), and an exit that writes the
// sensor and potentiometer words and sets gain and zero to neutral.
class Frm_6203Initialisieren : public SerialBarWindow {
    Q_OBJECT
public:
    explicit Frm_6203Initialisieren(QWidget* owner);

private:
    void build() override;
    void load() override;
    void before_neutral(ProgramRun& run) override;

    QLayout* build_inputs();
    QLayout* build_outputs();
    QLayout* build_options();
    void load_values();
    void load_options();

    void capture(int index);

    void increment_chosen(int index);
    void converter_chosen(bool internal);
    void device_chosen(bool v6203);

    QList<QPushButton*> m_captureButtons;
    QList<QLineEdit*> m_captureBoxes;
    std::unique_ptr<OutputStage7537> m_outputs;
    QList<QRadioButton*> m_increments;
    QList<QRadioButton*> m_sensors;
    QRadioButton* Opt_adextern = nullptr;
    QRadioButton* Opt_adintern = nullptr;
    QRadioButton* Opt_V6203 = nullptr;
    QRadioButton* Opt_V7203 = nullptr;
    QGroupBox* Frm_speed_adint = nullptr;
    QCheckBox* Opt_poti = nullptr;
    QLineEdit* Txt_Version = nullptr;

    // The sensor type and the potentiometer switch as read or chosen; a word
    // whose value is unknown is not written at the exit.
    std::optional<qint32> m_sensor;
    bool m_potiKnown = false;
};
