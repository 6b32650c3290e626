#pragma once

#include "instruments/main_window/family_main_window.h"

// The part of a spec the isolating amplifiers' main windows give alike: size,
// file menu texts, the first two status texts; g_device_identified is left
// alone, since the zero and gain dialogs send no unlock of their own to these
// instruments.
FamilyMainSpec isolator_main_spec(const QString& name, const TextPair& title,
                                  const QString& calibrationWindow);

// What the main windows of the isolating amplifiers share: the file menu of
// "Mnu_Zurück" with "Tabelle speichern" in front of "beenden", the range and
// calibration menus of the family, and a white client area with the status
// line across its top. A window adds what stands below the status line with
// set_area(), then calls start().
class IsolatorMainWindow : public FamilyMainWindow {
    Q_OBJECT
protected:
    // `tableItem` names the save item; `family` ("7537", "6203") the range
    // windows the menus open.
    IsolatorMainWindow(QWidget* owner, FamilyMainSpec spec, const QString& tableItem,
                       const QString& family);

    // The client area below the status line, taking the room there.
    void set_area(QWidget* area);

private:
    void save_table();
};
