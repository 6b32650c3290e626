#pragma once

#include "instruments/ph/meter_main_window.h"

// The main window of the V6294 pH/rH meter and its variant V6549, which it
// shows under the V6294's name.
class Frm_6294 : public MeterMainWindow {
    Q_OBJECT
public:
    explicit Frm_6294(QWidget* owner);
};
