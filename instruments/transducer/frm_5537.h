#pragma once

#include "instruments/main_window/family_main_window.h"

// The main window of the V5537 isolating transducer. It opens the instrument
// for changes and identifies it by word 0 (0x5537), telling demo mode apart;
// its range item unlocks the instrument again before the linear range window,
// and Ctrl+Shift+I with the service password opens the factory calibration.
// Its exit item sends nothing.
class Frm_5537 : public FamilyMainWindow {
    Q_OBJECT
public:
    explicit Frm_5537(QWidget* owner);

private:
    void open_range();
};
