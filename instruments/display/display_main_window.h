#pragma once

#include "instruments/main_window/family_main_window.h"

// What tells the two display main windows apart.
struct DisplayMainSpec {
    FamilyMainSpec family;
    QString model; // shown on the pictures
    int pictures = 1;
    QString pictureName; // "Picture": the pictures are Picture1, Picture2 ...
    TextPair rangeMenu;  // the range menu's caption
    QString rangeWindow;
};

// The main window of a display instrument family: besides identifying the
// instrument it opens the range window and the gain and zero dialogs from its
// menus.
class DisplayMainWindow : public FamilyMainWindow {
    Q_OBJECT
public:
    DisplayMainWindow(QWidget* owner, DisplayMainSpec spec);
};
