#pragma once

#include "instruments/isolating/isolator_main_window.h"

// The main window of the V7537 isolating amplifier. It reads nothing from the
// instrument: its status line tells only whether a port is in use, and its
// menus lead to the range, curve, zero and gain windows.
class Frm_7537 : public IsolatorMainWindow {
    Q_OBJECT
public:
    explicit Frm_7537(QWidget* owner);
};
