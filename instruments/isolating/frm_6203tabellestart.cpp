/*
 * Gives the shared curve chooser its name and a factory that creates Frm_6203Tabelle.
 */
#include "instruments/isolating/frm_6203tabellestart.h"

#include "instruments/isolating/frm_6203tabelle.h"

Frm_6203Tabellestart::Frm_6203Tabellestart(QWidget* owner)
    : CurveChooser(owner, QStringLiteral("Frm_6203Tabellestart"),
                   [](QWidget* o) { return new Frm_6203Tabelle(o); }) {}
