#include "dialogs/frm_nullabgleich.h"

namespace {

TrimDialogKind zero() {
    TrimDialogKind k;
    k.name = QStringLiteral("Frm_Nullabgleich");
    k.title = {"Einstellen der Nullablage Null/Zero", "Adjust Zero"};
    k.field = QStringLiteral("Txt_Nullablage");
    k.valueLabel = QStringLiteral("Lbl_Nullablage");
    k.valueLabelText = {"Nullablage", "Zero"};
    k.word = 17;
    k.demoValue = 0;
    k.command = QStringLiteral("T6");
    k.low = -400;
    k.high = 400;
    k.fine = 1;
    k.coarse = 10;
    k.resetButton = QStringLiteral("But_Null");
    k.resetText = {"&Null/Reset", "&Reset"};
    k.resetValue = 0;
    k.decimals = 0;
    k.edit = &TrimDialogState::g_zero_edit;
    k.saved = &TrimDialogState::g_zero_saved;
    return k;
}

} // namespace

Frm_Nullabgleich::Frm_Nullabgleich(QWidget* owner) : TrimDialog(owner, zero()) {}
