#pragma once

#include "instruments/display/display_main_window.h"

// The main window of the V6281 and R6573 display instruments.
class Frm_6281 : public DisplayMainWindow {
    Q_OBJECT
public:
    explicit Frm_6281(QWidget* owner);
};
