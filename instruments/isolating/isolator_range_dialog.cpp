#include "instruments/isolating/isolator_range_dialog.h"

#include "link/link.h"

void IsolatorRangeDialog::leave() {
    if (m_busy.busy())
        return;
    before_leaving();
    link().send_command(QStringLiteral("T0"), 0, 0);
    link().send_command(QStringLiteral("T7"), 0, 0);
    accept();
}

void IsolatorRangeDialog::reject() {
    // The run writes into this window until it ends.
    if (m_busy.busy())
        return;
    QDialog::reject();
}
