#include "instruments/isolating/frm_7537.h"

#include "instruments/isolating/isolator_picture.h"

namespace {

FamilyMainSpec spec_7537() {
    FamilyMainSpec s = isolator_main_spec(QStringLiteral("Frm_7537"),
                                          {"7537 Trennverstärker", "7537 Isolation Amplifier"},
                                          QStringLiteral("Frm_7537Initialisieren"));
    // The V7537 has no identity word: the status line tells only whether a
    // port is in use.
    s.identifies = false;
    return s;
}

} // namespace

Frm_7537::Frm_7537(QWidget* owner)
    : IsolatorMainWindow(owner, spec_7537(), QStringLiteral("mnu_Tabellespeichern"),
                         QStringLiteral("7537")) {
    set_area(new IsolatorPicture(this, QStringLiteral("V7537")));
    start();
}
