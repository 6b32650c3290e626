#pragma once

#include "instruments/modules/sensor_module_window.h"

// The V5583 calibrations of a two-point output: the analog mA module (with
// its three input captures), the one-wire mA module (without them) and the
// pH module (a +/-1000 mV output, with the captures). One window driven by
// its variant's table of points, bounds and texts.
class Frm_5583_Initialisieren : public SensorModuleWindow {
    Q_OBJECT
public:
    enum class Variant { AnalogMilliamp, OneWireMilliamp, Ph };

    Frm_5583_Initialisieren(QWidget* owner, Variant variant);

protected:
    void build() override;
    void load() override;

private:
    void measure();

    Variant m_variant;
    Point m_points[2]; // top to bottom: the high point, then the low one
    std::optional<double> m_readings[2];
    QList<Capture> m_captures;
    QPushButton* But_Messen = nullptr;
};
