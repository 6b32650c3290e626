/*
 * Builds the shared LimitDialog with 32-bit limit words and adds nothing else.
 */
#include "dialogs/frm_grenzwerte32.h"

Frm_Grenzwerte32::Frm_Grenzwerte32(QWidget* owner) : LimitDialog(owner, LimitWords::Bits32) {}
