#pragma once

#include "instruments/main_window/family_main_window.h"

// What tells the three conductivity main windows apart.
struct ConductivityMainSpec {
    FamilyMainSpec family;
    QString model; // shown on the picture
    QString settingsItem;
    QString settingsWindow;
};

// The main window of a conductivity meter family: besides identifying the
// instrument it opens the family's settings window from its range menu.
class ConductivityMainWindow : public FamilyMainWindow {
    Q_OBJECT
public:
    ConductivityMainWindow(QWidget* owner, ConductivityMainSpec spec);
};
