#pragma once

#include "instruments/conductivity/conductivity_main_window.h"

// The main window of the V5768 conductivity meter. It opens its own change
// session when it loads and leaves it open: "Beenden" sends nothing.
class Frm_5768 : public ConductivityMainWindow {
    Q_OBJECT
public:
    explicit Frm_5768(QWidget* owner);
};
