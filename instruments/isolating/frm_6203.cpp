#include "instruments/isolating/frm_6203.h"

#include "common/shared.h"

#include <QWidget>

namespace {

FamilyMainSpec spec() {
    FamilyMainSpec s =
        isolator_main_spec(QStringLiteral("Frm_6203"),
                           {"V6203 & V7203 Trennverstärker", "V6203 & V7203 Isolation Amplifier"},
                           QStringLiteral("Frm_6203Initialisieren"));
    s.identityWord = 27;
    s.demoReads = {0};
    s.accepted = {0x6203, 0x7203};
    // Before the read and after a passed check the line tells whether a
    // port is in use at all.
    s.statusTexts << TextPair{"Verbindung läuft!", "Connection established!"}
                  << TextPair{"!!! ACHTUNG !!!, falsches Instrument",
                              "!!! WARNING !!!, wrong instrument"};
    s.failedReadIsWrong = true;
    return s;
}

} // namespace

Frm_6203::Frm_6203(QWidget* owner)
    : IsolatorMainWindow(owner, spec(), QStringLiteral("Mnu_Tabellespeichern"),
                         QStringLiteral("6203")) {
    auto* area = new QWidget(this);
    area->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    set_area(area);
    start();
    // A read that failed is no device code: the instrument counts as a wrong one.
    shared().isolating.g_device_code = identity().value_or(0);
}
