#pragma once

#include "instruments/isolating/curve_editor.h"

// The curve editor of the V7537, shown by Frm_7537Tabellestart.
class Frm_7537Tabelle : public CurveEditor {
    Q_OBJECT
public:
    explicit Frm_7537Tabelle(QWidget* owner);
};
