/*
 * Gives the base dialog its own window name and switches it to 32-bit words.
 */
#include "dialogs/frm_signalausgang32.h"

Frm_Signalausgang32::Frm_Signalausgang32(QWidget* owner)
    : Frm_Signalausgang(owner, QStringLiteral("Frm_Signalausgang32"), true) {}
