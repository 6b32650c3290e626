#pragma once

#include "common/qt_forward.h"

#include <QString>

class Controls;

// The "Bereich" and "Eichen" menus of the isolating amplifiers' main windows:
// the standard, linear and table range windows of `family` ("Frm_<family>
// Standart", "…Spezial", "…Tabellestart") and the shared gain and zero
// adjustments.
void add_isolator_menus(Controls* ui, QMenuBar* menus, const QString& family);
