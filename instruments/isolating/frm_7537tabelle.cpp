/*
 * Opens the shared curve editor under the V7537 window name.
 */
#include "instruments/isolating/frm_7537tabelle.h"

Frm_7537Tabelle::Frm_7537Tabelle(QWidget* owner)
    : CurveEditor(owner, QStringLiteral("Frm_7537Tabelle")) {}
