/*
 * Describes the zero trim as data and leaves all behaviour to TrimDialog.
 */
#include "dialogs/frm_nullabgleich.h"

namespace {

// The low and high steps bound the trim and the reset value 0 lies between them. The edit and
// saved entries name members of TrimDialogState, so the base dialog works on the zero trim's own
// pair of values.
TrimDialogKind zero() {
    return {.name = QStringLiteral("Frm_Nullabgleich"),
            .title = {"Einstellen der Nullablage Null/Zero", "Adjust Zero"},
            .value = {.field = QStringLiteral("Txt_Nullablage"),
                      .label = QStringLiteral("Lbl_Nullablage"),
                      .caption = {"Nullablage", "Zero"},
                      .decimals = 0},
            .word = {.number = 17, .demoValue = 0, .command = QStringLiteral("T6")},
            .steps = {.low = -400, .high = 400, .fine = 1, .coarse = 10},
            .reset = {.button = QStringLiteral("But_Null"),
                      .text = {"&Null/Reset", "&Reset"},
                      .value = 0},
            .edit = &TrimDialogState::g_zero_edit,
            .saved = &TrimDialogState::g_zero_saved};
}

} // namespace

Frm_Nullabgleich::Frm_Nullabgleich(QWidget* owner) : TrimDialog(owner, zero()) {}
