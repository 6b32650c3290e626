#pragma once

#include "common/qt_forward.h"
#include "instruments/modules/sensor_module_window.h"

// The one-wire mV module: its PWM voltage output calibrated at -500, 0 and
// +500 mV for the hardware model chosen, with the stored codes read back and
// a debugging row that sets the PWM directly.
class Frm_5583_mV_Initialisieren : public SensorModuleWindow {
    Q_OBJECT
public:
    explicit Frm_5583_mV_Initialisieren(QWidget* owner);

protected:
    void build() override;
    void load() override;

private:
    const PwmModel& model() const;
    Point point(int index) const;
    void measure();
    void read_back();
    void set_pwm();

    Point m_points[3]; // top to bottom: -500, 0 and +500 mV
    QLabel* m_codes[3] = {};
    std::optional<double> m_readings[3];
    QPushButton* But_Read = nullptr;
    QPushButton* But_Messen = nullptr;
    QPushButton* But_SetPWM = nullptr;
    QLineEdit* Txt_SetPWM = nullptr;
    QRadioButton* Opt_Mod00 = nullptr;
    QRadioButton* Opt_Mod01 = nullptr;
};
