#pragma once

#include "common/qt_forward.h"
#include "instruments/modules/sensor_module_window.h"

class OxygenSensorSimulation;
class SensorTypeFields;
class TraceBox;

// The RS485 sensor module: its nA current signal calibrated at five points
// into a zero offset and four range gains, its NTC frequency points, the
// sensor types it accepts and a list of its words.
class Frm_5583_RS485Initialisieren : public SensorModuleWindow {
    Q_OBJECT
public:
    explicit Frm_5583_RS485Initialisieren(QWidget* owner);

protected:
    void build() override;
    void load() override;

private:
    static constexpr int kPoints = 5; // 5000, 600, 146, 36 and 0 nA, top to bottom

    void build_points(QGridLayout* grid);
    void watch_points();
    void drive(int index);
    void measure();
    void register_types();
    void list_words();
    void end_changes();
    void send_ntc(int index);
    bool with5000() const;

    Point m_points[kPoints];
    std::optional<double> m_readings[kPoints];
    QCheckBox* Chk_5000nA = nullptr;
    QLineEdit* m_ntc[2] = {};
    SensorTypeFields* m_types = nullptr;
    QPushButton* But_Messen = nullptr;
    QPushButton* But_Daten = nullptr;
    QPushButton* But_Run = nullptr;
    TraceBox* Txt_Trace = nullptr;
    OxygenSensorSimulation* m_simulation = nullptr;
    bool m_loading = false; // the check box stores nothing while set
};
