#include "instruments/isolating/frm_6203.h"

#include "common/controls.h"
#include "common/shared.h"
#include "common/window_registry.h"
#include "instruments/isolating/isolator_menus.h"

#include <QMenuBar>
#include <QPalette>
#include <QVBoxLayout>
#include <QWidget>

Frm_6203::Frm_6203(QWidget* owner)
    : FamilyMainWindow(
          owner, {.name = QStringLiteral("Frm_6203"),
                  .title = {"V6203 & V7203 Trennverstärker", "V6203 & V7203 Isolation Amplifier"},
                  .sizeTwips = {3870, 7815},
                  .identityWord = 27,
                  .demoReads = {0},
                  .accepted = {0x6203, 0x7203},
                  .unlocksAtLoad = false,
                  .calibrationWindow = QStringLiteral("Frm_6203Initialisieren"),
                  .ctrlShiftLWindow = {},
                  .exitEndsSession = false,
                  .fileMenuName = QStringLiteral("Mnu_Zurück"),
                  .fileMenuText = {"&Datei", "&File"},
                  .exitText = {"&beenden", "E&xit"},
                  // Before the read and after a passed check the line tells whether a
                  // port is in use at all.
                  .statusTexts = {{"keine Verbindung", "No connection"},
                                  {"Verbindung läuft!", "Connection established!"},
                                  {"Verbindung läuft!", "Connection established!"},
                                  {"!!! ACHTUNG !!!, falsches Instrument",
                                   "!!! WARNING !!!, wrong instrument"}},
                  .setsIdentified = false,
                  .failedReadIsWrong = true}) {
    connect(file_item(QStringLiteral("Mnu_Tabellespeichern"),
                      {"&Tabelle speichern", "&Save conversion table"}),
            &QAction::triggered, this, &Frm_6203::save_table);

    add_isolator_menus(ui, m_menus, QStringLiteral("6203"));

    // A white client area with the status line across its top.
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    auto* area = new QWidget(this);
    area->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    ui->layout()->addWidget(area, 1);

    start();
    // A read that failed is no device code: the instrument counts as a wrong one.
    shared().isolating.g_device_code = identity().value_or(0);
}

void Frm_6203::save_table() {
    // The range record in g_table_params is the one of the tables in memory:
    // the window that built, programmed or loaded them set it, not a closed
    // editor's selection.
    window_registry().show_modal_or_explain(QStringLiteral("Frm_SaveTabelle"), this);
}
