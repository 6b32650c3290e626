/*
 * Adds the range menu, with its entry for the settings window, and the meter picture to the family
 * main window, then starts it.
 */
#include "instruments/conductivity/conductivity_main_window.h"

#include "common/controls.h"
#include "instruments/main_window/meter_picture.h"

#include <QMenu>
#include <QVBoxLayout>

// Only the family part of the spec is moved into the base; the other members stay intact for the
// body.
ConductivityMainWindow::ConductivityMainWindow(QWidget* owner, ConductivityMainSpec spec)
    : FamilyMainWindow(owner, std::move(spec.family)) {
    QMenu* range = ui->menu(m_menus, QStringLiteral("Mnu_Bereich"), {"Be&reich", "&Range"});
    ui->window_entry(range, spec.settingsItem, {"eins&tellen", "User ad&justment"},
                     spec.settingsWindow);
    auto* picture =
        new MeterPicture(spec.model, QStringLiteral("1.413"), QStringLiteral("mS/cm"), this);
    picture->setObjectName(QStringLiteral("Picture1"));
    ui->layout()->addWidget(picture, 1);
    start();
}
