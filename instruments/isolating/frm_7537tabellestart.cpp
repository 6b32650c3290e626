/*
 * Gives the shared curve chooser its name and a factory that creates Frm_7537Tabelle.
 */
#include "instruments/isolating/frm_7537tabellestart.h"

#include "instruments/isolating/frm_7537tabelle.h"

Frm_7537Tabellestart::Frm_7537Tabellestart(QWidget* owner)
    : CurveChooser(owner, QStringLiteral("Frm_7537Tabellestart"),
                   [](QWidget* o) { return new Frm_7537Tabelle(o); }) {}
