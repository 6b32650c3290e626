#include "dialogs/frm_verstaerkung.h"

namespace {

TrimDialogKind gain() {
    TrimDialogKind k;
    k.name = QStringLiteral("Frm_Verstärkung");
    k.title = {"Einstellen der Verstärkung/Gain", "Adjust Gain"};
    k.field = QStringLiteral("Txt_Gainablage");
    k.valueLabel = QStringLiteral("Lbl_Verstärkung");
    k.valueLabelText = {"Verstärkung [%]", "Gain [%]"};
    k.word = 16;
    k.demoValue = 10000;
    k.command = QStringLiteral("T5");
    k.low = 6000;
    k.high = 14000;
    k.fine = 1;
    k.coarse = 100;
    k.resetButton = QStringLiteral("But_Standart");
    k.resetText = "&Standart/Reset";
    k.resetValue = 10000;
    k.decimals = 2;
    k.edit = &TrimDialogState::g_gain_edit;
    k.saved = &TrimDialogState::g_gain_saved;
    return k;
}

} // namespace

Frm_Verstaerkung::Frm_Verstaerkung(QWidget* owner) : TrimDialog(owner, gain()) {}
