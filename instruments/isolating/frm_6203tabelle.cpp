/*
 * Opens the shared curve editor under this window's own name.
 */
#include "instruments/isolating/frm_6203tabelle.h"

Frm_6203Tabelle::Frm_6203Tabelle(QWidget* owner)
    : CurveEditor(owner, QStringLiteral("Frm_6203Tabelle")) {}
