#pragma once

#include "instruments/isolating/curve_chooser.h"

// The curve mode chooser of the V7537 ("Spezialtyp nach Tabelle"), which
// leads to Frm_7537Tabelle.
class Frm_7537Tabellestart : public CurveChooser {
    Q_OBJECT
public:
    explicit Frm_7537Tabellestart(QWidget* owner);
};
