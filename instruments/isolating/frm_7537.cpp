#include "instruments/isolating/frm_7537.h"

#include "common/controls.h"
#include "common/window_registry.h"
#include "instruments/isolating/isolator_menus.h"
#include "instruments/isolating/isolator_picture.h"

#include <QAction>
#include <QMenuBar>
#include <QPalette>
#include <QVBoxLayout>

Frm_7537::Frm_7537(QWidget* owner)
    : FamilyMainWindow(owner, {.name = QStringLiteral("Frm_7537"),
                               .title = {"7537 Trennverstärker", "7537 Isolation Amplifier"},
                               .sizeTwips = {3870, 7815},
                               .identityWord = 0,
                               .demoReads = {},
                               .accepted = {},
                               .unlocksAtLoad = false,
                               .calibrationWindow = QStringLiteral("Frm_7537Initialisieren"),
                               .ctrlShiftLWindow = {},
                               .exitEndsSession = false,
                               .fileMenuName = QStringLiteral("Mnu_Zurück"),
                               .fileMenuText = {"&Datei", "&File"},
                               .exitText = {"&beenden", "E&xit"},
                               .statusTexts = {{"keine Verbindung", "No connection"},
                                               {"Verbindung läuft!", "Connection established!"}},
                               .setsIdentified = false,
                               .failedReadIsWrong = false,
                               .identifies = false}) {
    connect(file_item(QStringLiteral("mnu_Tabellespeichern"),
                      {"&Tabelle speichern", "&Save conversion table"}),
            &QAction::triggered, this, &Frm_7537::save_table);

    add_isolator_menus(ui, m_menus, QStringLiteral("7537"));

    // A white client area: the status line across its top, the picture below.
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    ui->layout()->addWidget(new IsolatorPicture(this, QStringLiteral("V7537")), 1);

    start();
}

void Frm_7537::save_table() {
    // The range record in g_table_params is the one of the tables in memory:
    // the window that built, programmed or loaded them set it.
    window_registry().show_modal_or_explain(QStringLiteral("Frm_SaveTabelle"), this);
}
