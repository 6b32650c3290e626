/*
 * Builds the pH/rH main window from a spec: the range menu with its settings entry, a white
 * background and the picture area. An empty model gives a blank widget that still takes up the
 * space below the status line.
 */
#include "instruments/ph/meter_main_window.h"

#include "common/controls.h"
#include "instruments/main_window/meter_picture.h"

#include <QMenu>
#include <QPalette>
#include <QVBoxLayout>

MeterMainWindow::MeterMainWindow(QWidget* owner, MeterMainSpec spec)
    : FamilyMainWindow(owner, std::move(spec.family)) {
    QMenu* range = ui->menu(m_menus, QStringLiteral("Mnu_Bereich"), {"Be&reich", "&Range"});
    ui->window_entry(range, spec.settingsItem, {"eins&tellen", "User ad&justment"},
                     spec.settingsWindow);

    // Without this a child widget would not paint its own background, and the white palette might
    // not show.
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    QWidget* picture = nullptr;
    if (spec.model.isEmpty()) {
        picture = new QWidget(this);
        picture->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    } else {
        picture = new MeterPicture(spec.model, QStringLiteral("7.00"), QStringLiteral("pH"), this);
    }
    picture->setObjectName(QStringLiteral("Picture1"));
    ui->layout()->addWidget(picture, 1);
    // Comes last, once the menu and the picture exist.
    start();
}
