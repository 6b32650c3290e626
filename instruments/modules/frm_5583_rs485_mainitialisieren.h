#pragma once

#include "instruments/modules/sensor_module_window.h"

class SensorTypeFields;

// The RS485-to-mA sensor module: its 4 to 20 mA output calibrated at two
// points, and the sensor types it accepts.
class Frm_5583_RS485_mAInitialisieren : public SensorModuleWindow {
    Q_OBJECT
public:
    explicit Frm_5583_RS485_mAInitialisieren(QWidget* owner);

protected:
    void build() override;
    void load() override;

private:
    void drive(int index);
    void measure();
    void register_types();

    Point m_points[2]; // 20 mA, then 4 mA
    std::optional<double> m_readings[2];
    SensorTypeFields* m_types = nullptr;
    QPushButton* But_Messen = nullptr;
};
