/*
 * Fills a menu bar with two menus: the range menu, whose three entries open windows named after
 * the instrument family, and the adjustment menu, whose two entries open windows with the same
 * names for every family.
 */
#include "instruments/isolating/isolator_menus.h"

#include "common/controls.h"

#include <QMenu>
#include <QMenuBar>

void add_isolator_menus(Controls* ui, QMenuBar* menus, const QString& family) {
    // The window names are put together as text, so the compiler catches no misspelt family:
    // "7537" gives "Frm_7537Standart", "Frm_7537Spezial" and "Frm_7537Tabellestart".
    const QString prefix = QStringLiteral("Frm_") + family;
    QMenu* range = ui->menu(menus, QStringLiteral("Mnu_Bereich"), {"&Bereich", "&Range"});
    ui->window_entry(range, QStringLiteral("Mnu_Standard"), {"&Standardtyp", "&Standard type"},
                     prefix + QStringLiteral("Standart"));
    range->addSeparator();
    ui->window_entry(range, QStringLiteral("Mnu_Spezial"), {"L&ineartyp", "L&inear conversion"},
                     prefix + QStringLiteral("Spezial"));
    range->addSeparator();
    ui->window_entry(range, QStringLiteral("Mnu_Spezialtabelle"),
                     {"Spezialtyp nach &Tabelle", "Special conversion &table"},
                     prefix + QStringLiteral("Tabellestart"));

    QMenu* adjust = ui->menu(menus, QStringLiteral("Mnu_Eichen"), {"&Eichen", "&Adjust"});
    ui->window_entry(adjust, QStringLiteral("Mnu_Verstärkung"), {"&Verstärkung/Gain", "&Gain"},
                     QStringLiteral("Frm_Verstärkung"));
    ui->window_entry(adjust, QStringLiteral("Mnu_Null"), {"&Null/Zero", "&Zero"},
                     QStringLiteral("Frm_Nullabgleich"));
}
