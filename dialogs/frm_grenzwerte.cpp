/*
 * Builds the shared LimitDialog with 16-bit limit words and adds nothing else.
 */
#include "dialogs/frm_grenzwerte.h"

Frm_Grenzwerte::Frm_Grenzwerte(QWidget* owner) : LimitDialog(owner, LimitWords::Bits16) {}
