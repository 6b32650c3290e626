#pragma once

#include "instruments/ph/meter_main_window.h"

// The main window of the V5294 pH/rH meter.
class Frm_5294 : public MeterMainWindow {
    Q_OBJECT
public:
    explicit Frm_5294(QWidget* owner);
};
