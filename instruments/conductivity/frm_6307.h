#pragma once

#include "instruments/conductivity/conductivity_main_window.h"

// The main window of the V6307 conductivity meter and the R6573 in its
// conductivity version.
class Frm_6307 : public ConductivityMainWindow {
    Q_OBJECT
public:
    explicit Frm_6307(QWidget* owner);
};
