#pragma once

#include "instruments/conductivity/conductivity_main_window.h"

// The main window of the V5307 and V5376 conductivity meters.
class Frm_5307 : public ConductivityMainWindow {
    Q_OBJECT
public:
    explicit Frm_5307(QWidget* owner);
};
