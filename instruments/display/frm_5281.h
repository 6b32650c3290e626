#pragma once

#include "instruments/display/display_main_window.h"

// The main window of the V5281 and V5376 display instruments.
class Frm_5281 : public DisplayMainWindow {
    Q_OBJECT
public:
    explicit Frm_5281(QWidget* owner);
};
