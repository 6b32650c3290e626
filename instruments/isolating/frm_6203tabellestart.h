#pragma once

#include "instruments/isolating/curve_chooser.h"

// The curve mode chooser of the V6203 and V7203 ("Spezialtyp nach Tabelle"),
// which leads to Frm_6203Tabelle.
class Frm_6203Tabellestart : public CurveChooser {
    Q_OBJECT
public:
    explicit Frm_6203Tabellestart(QWidget* owner);
};
