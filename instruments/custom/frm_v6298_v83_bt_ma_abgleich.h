#pragma once

#include "common/busy_flag.h"
#include "common/qt_forward.h"
#include "instruments/calibration/output_points.h"

#include <QDialog>
#include <array>
#include <optional>

class Controls;
class StepHighlight;

// The factory calibration of two Bluetooth modules in one window, over the
// two-wire line at 19200 baud: the current output of the V6298/V83 current
// source at 4 and 20 mA, and the voltage output of the V6412 Z-Pod at -500,
// 0 and +500 mV, with a raw PWM setting. German only.
class Frm_V6298_V83_BT_mA_Abgleich : public QDialog {
    Q_OBJECT
public:
    explicit Frm_V6298_V83_BT_mA_Abgleich(QWidget* owner);
    ~Frm_V6298_V83_BT_mA_Abgleich() override;

private:
    QLayout* build_current();
    QLayout* build_voltage();
    void watch_readings();
    void load();

    void measure_current();
    void measure_voltage();
    void set_pwm();

    Controls* ui;
    BusyFlag m_busy;
    // Which controls a step sets back to normal: the current section's
    // buttons and fields; the voltage section's fields only.
    StepHighlight* m_current = nullptr;
    StepHighlight* m_voltage = nullptr;

    OutputPoints m_output;
    QLineEdit* Txt_20mAWert;
    QLineEdit* Txt_4mAWert;
    QPushButton* But_Minus500mV;
    QPushButton* But_0mV;
    QPushButton* But_500mVplus;
    QPushButton* But_MessenmV;
    std::array<QLineEdit*, 3> m_voltageFields{};
    std::array<QLabel*, 3> m_decimal{};
    std::array<QLabel*, 3> m_hex{};
    QLineEdit* Txt_SetPWM;

    // Readings taken when their field was left with a number; a substitute
    // for a text was never measured and counts as none.
    std::array<std::optional<double>, 3> m_voltageReadings{};
};
