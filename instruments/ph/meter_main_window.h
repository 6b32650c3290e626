#pragma once

#include "instruments/main_window/family_main_window.h"

// What tells the two pH/rH meter main windows apart.
struct MeterMainSpec {
    FamilyMainSpec family;
    QString model; // shown on the picture; empty: a blank area
    QString settingsItem;
    QString settingsWindow;
};

// The main window of a pH/rH meter: white, the status line across its top and
// the meter's picture below it; besides identifying the instrument it opens
// the settings window from its range menu.
class MeterMainWindow : public FamilyMainWindow {
    Q_OBJECT
public:
    MeterMainWindow(QWidget* owner, MeterMainSpec spec);
};
