#include "instruments/isolating/isolator_main_window.h"

#include "common/controls.h"
#include "common/window_registry.h"
#include "instruments/isolating/isolator_menus.h"
#include "link/run_end.h"

#include <QAction>
#include <QPalette>
#include <QVBoxLayout>

IsolatorMainWindow::IsolatorMainWindow(QWidget* owner, FamilyMainSpec spec,
                                       const QString& tableItem, const QString& family)
    : FamilyMainWindow(owner, std::move(spec)) {
    connect(file_item(tableItem, {"&Tabelle speichern", "&Save conversion table"}),
            &QAction::triggered, this, &IsolatorMainWindow::save_table);
    add_isolator_menus(ui, m_menus, family);

    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
}

FamilyMainSpec isolator_main_spec(const QString& name, const TextPair& title,
                                  const QString& calibrationWindow) {
    FamilyMainSpec spec;
    spec.name = name;
    spec.title = title;
    spec.sizeTwips = {3870, 7815};
    spec.calibrationWindow = calibrationWindow;
    spec.fileMenuName = QStringLiteral("Mnu_Zurück");
    spec.fileMenuText = {"&Datei", "&File"};
    spec.exitText = {"&beenden", "E&xit"};
    spec.statusTexts = {{"keine Verbindung", "No connection"},
                        {"Verbindung läuft!", "Connection established!"}};
    spec.setsIdentified = false;
    return spec;
}

void IsolatorMainWindow::set_area(QWidget* area) {
    ui->layout()->addWidget(area, 1);
}

void IsolatorMainWindow::save_table() {
    // Offline the tables in memory are the curve editor's demo reads or no
    // instrument's at all.
    if (refuse_offline_file())
        return;
    // The range record in g_table_params is the one of the tables in memory:
    // the window that built, programmed or loaded them set it, not a closed
    // editor's selection.
    window_registry().show_modal_or_explain(QStringLiteral("Frm_SaveTabelle"), this);
}
