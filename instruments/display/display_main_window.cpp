/*
 * Adds the range and adjustment menus and the instrument pictures to the family main window. The
 * spec supplies the texts, the range window's name and the number of pictures; start() follows
 * once everything is in place.
 */
#include "instruments/display/display_main_window.h"

#include "common/controls.h"
#include "instruments/display/panel_picture.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QVBoxLayout>

// spec.family has been moved into the base class, so the body may use only the other members of
// spec.
DisplayMainWindow::DisplayMainWindow(QWidget* owner, DisplayMainSpec spec)
    : FamilyMainWindow(owner, std::move(spec.family)) {
    QMenu* range = ui->menu(m_menus, QStringLiteral("Mnu_Bereich"), spec.rangeMenu);
    ui->window_entry(range, QStringLiteral("Mnu_Linear"),
                     {"&Lineare Übertragungskurve", "&Linear conversion table"}, spec.rangeWindow);
    QMenu* adjust = ui->menu(m_menus, QStringLiteral("Mnu_Eichen"), {"&Eichen", "&Adjust"});
    ui->window_entry(adjust, QStringLiteral("Mnu_Verstärkung"), {"&Verstärkung/Gain", "&Gain"},
                     QStringLiteral("Frm_Verstärkung"));
    ui->window_entry(adjust, QStringLiteral("Mnu_Null"), {"&Null/Zero", "&Zero"},
                     QStringLiteral("Frm_Nullabgleich"));

    auto* pictures = new QHBoxLayout;
    auto* front = new PanelPicture(spec.model, PanelPicture::View::Front, this);
    front->setObjectName(spec.pictureName + QLatin1Char('1'));
    pictures->addWidget(front);
    // Any count above 1 adds exactly one back view, named with the suffix 2.
    if (spec.pictures > 1) {
        auto* back = new PanelPicture(spec.model, PanelPicture::View::Back, this);
        back->setObjectName(spec.pictureName + QLatin1Char('2'));
        pictures->addWidget(back);
    }
    ui->layout()->addLayout(pictures, 1);
    start();
}
