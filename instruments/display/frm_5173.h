#pragma once

#include "instruments/display/display_main_window.h"

// The main window of the V5173 display instrument.
class Frm_5173 : public DisplayMainWindow {
    Q_OBJECT
public:
    explicit Frm_5173(QWidget* owner);
};
