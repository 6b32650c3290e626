/*
 * Picks the wide variant of the shared dialog through the protected base constructor.
 */
#include "dialogs/frm_tempsensor32.h"

Frm_Tempsensor32::Frm_Tempsensor32(QWidget* owner)
    : Frm_Tempsensor(owner, QStringLiteral("Frm_Tempsensor32"), true) {}
