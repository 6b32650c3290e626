/*
 * Builds the load-cell window: a menu, a picture, and a progress bar with a label that start
 * hidden. Nothing here moves the bar. The range setup opened from the instrument menu finds both
 * widgets by object name in its parent window, shows them while it loads and hides them again.
 */
#include "instruments/loadcell/frm_5653.h"

#include "common/controls.h"
#include "instruments/loadcell/loadcell_picture.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QVBoxLayout>

Frm_5653::Frm_5653(QWidget* owner) : QDialog(owner), ui(new Controls(this)) {
    ui->name_window(QStringLiteral("Frm_5653"), {"V5653 Wägezelle", "V5653 Load Cell"});
    QMenuBar* bar = ui->menu_bar();
    QMenu* file = ui->menu(bar, QStringLiteral("Mnu_Datei"), {"&Datei", "&File"});
    QAction* exit = ui->action(file, QStringLiteral("Mnu_beenden"), {"&beenden", "E&xit"});
    QMenu* device = ui->menu(bar, QStringLiteral("Mnu_Gerät"), {"&Gerät", "&Instrument"});
    ui->window_entry(device, QStringLiteral("Mnu_Linearbereich"),
                     {"&Linearbereich", "&Linear range"}, QStringLiteral("Frm_5653Linear"));
    connect(exit, &QAction::triggered, this, &QDialog::accept);

    auto* picture = loadcell_picture(this);
    picture->setObjectName(QStringLiteral("Pic_Waegezelle"));
    Lbl_Load =
        ui->label(QStringLiteral("Lbl_Load"), {"Verbinde und lade Daten...Bitte warten!",
                                               "Connecting and loading data...Please wait!"});
    PGB_Load = ui->progress(QStringLiteral("PGB_Load"));
    // The range setup reports its loading in percent, hence 0 to 100. The names PGB_Load and
    // Lbl_Load must stay as they are, or its lookup finds nothing and the loading goes unshown.
    PGB_Load->setRange(0, 100);
    Lbl_Load->hide();
    PGB_Load->hide();

    QVBoxLayout* layout = ui->layout();
    layout->addWidget(picture, 1);
    layout->addWidget(Lbl_Load);
    layout->addWidget(PGB_Load);

    ui->place(300, {8940, 7930});
}
