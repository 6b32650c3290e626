#pragma once

#include "instruments/isolating/isolator_main_window.h"

// The main window of the V6203 and V7203 isolating amplifiers. It keeps the
// device code of word 27 in g_device_code, which the special-range window uses
// to tell the two models apart, and never sets g_device_identified: the zero
// and gain dialogs send no unlock of their own to these instruments.
class Frm_6203 : public IsolatorMainWindow {
    Q_OBJECT
public:
    explicit Frm_6203(QWidget* owner);
};
