#pragma once

#include "instruments/isolating/curve_editor.h"

// The curve editor of the V6203 and V7203, shown by Frm_6203Tabellestart.
class Frm_6203Tabelle : public CurveEditor {
    Q_OBJECT
public:
    explicit Frm_6203Tabelle(QWidget* owner);
};
