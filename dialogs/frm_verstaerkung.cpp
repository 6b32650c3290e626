/*
 * Supplies the data record that sets up the common trim dialog for the gain; this class adds no
 * behaviour of its own. The demo value and the reset value are both 10000 parts, which is 100.00 %
 * with the two decimals given here.
 */
#include "dialogs/frm_verstaerkung.h"

namespace {

// Values are hundredths of a percent: a fine step of 1 is 0.01 %, a coarse step of 100 is 1.00 %.
TrimDialogKind gain() {
    return {.name = QStringLiteral("Frm_Verstärkung"),
            .title = {"Einstellen der Verstärkung/Gain", "Adjust Gain"},
            .value = {.field = QStringLiteral("Txt_Gainablage"),
                      .label = QStringLiteral("Lbl_Verstärkung"),
                      .caption = {"Verstärkung [%]", "Gain [%]"},
                      .decimals = 2},
            .word = {.number = 16, .demoValue = 10000, .command = QStringLiteral("T5")},
            .steps = {.low = 6000, .high = 14000, .fine = 1, .coarse = 100},
            .reset = {.button = QStringLiteral("But_Standart"),
                      .text = "&Standart/Reset",
                      .value = 10000},
            .edit = &TrimDialogState::g_gain_edit,
            .saved = &TrimDialogState::g_gain_saved};
}

} // namespace

Frm_Verstaerkung::Frm_Verstaerkung(QWidget* owner) : TrimDialog(owner, gain()) {}
