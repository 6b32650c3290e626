#pragma once

#include "instruments/ph/meter_calibration_window.h"

// Factory calibration of the V5294 pH/rH meter: the converter captures at
// -1000, 0, +1000 and ±518.26 mV and of the Pt100 input, the two-point
// correction of the current output in two pairs of drive codes, the reset of
// the setup values offered at every opening, and the erase dialog. Only its
// caption, its exit button and one label follow the language.
class Frm_5294Initialisieren : public MeterCalibrationWindow {
    Q_OBJECT
public:
    explicit Frm_5294Initialisieren(QWidget* owner);

private:
    void build() override;
    QLayout* build_outputs();
    void load() override;
    void offer_setup_reset();
};
