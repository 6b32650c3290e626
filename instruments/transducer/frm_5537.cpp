/*
 * Sets up the main window of the V5537 by handing the shared family window a description of the
 * instrument, then adds the range menu and the picture and starts it. Opening the range window
 * goes through open_range, which first sends the unlock command. The window keeps no state of its
 * own in this code.
 */
#include "instruments/transducer/frm_5537.h"

#include "common/config.h"
#include "common/controls.h"
#include "common/wait_cursor.h"
#include "common/window_registry.h"
#include "instruments/transducer/v5537_pictures.h"
#include "instruments/transducer/v5537_words.h"
#include "link/link.h"
#include "link/program_run.h"

#include <QMenu>
#include <QMenuBar>
#include <QPalette>
#include <QVBoxLayout>

namespace {

// The demo value of the identity read: no instrument's code.
constexpr qint32 kDemoIdentity = 222;

} // namespace

// The description drives the family window. The demo value of the identity read is not among the
// accepted codes, so a demo read cannot pass for an identified V5537. Designated initialisers must
// follow the order in which the struct declares its members, so a new entry cannot go just
// anywhere.
Frm_5537::Frm_5537(QWidget* owner)
    : FamilyMainWindow(owner, {.name = QStringLiteral("Frm_5537"),
                               .title = {"V5537 Trennwandler", "V5537 Isolating Amplifier"},
                               .sizeTwips = {6000, 5400},
                               .identityWord = v5537::kIdentity,
                               .demoReads = {kDemoIdentity},
                               .accepted = {v5537::kTypeCode},
                               .unlocksAtLoad = true,
                               .calibrationWindow = QStringLiteral("Frm_5537Initialisieren"),
                               .ctrlShiftLWindow = {},
                               .exitEndsSession = false,
                               .fileMenuName = QStringLiteral("Mnu_Datei"),
                               .fileMenuText = {"Datei", "File"},
                               .exitText = {"&beenden", "&exit"},
                               // Nothing is said until word 0 has been read.
                               .statusTexts = {{"", ""},
                                               {"", ""},
                                               {"V5537 identifiziert, Kommunikation läuft",
                                                "V5537 identified, Communication OK"},
                                               {"Fehler Kommunikation oder falsches Gerät",
                                                "Error communication or wrong instrument"},
                                               {"Demo Mode, keine Kommunikation",
                                                "Demo mode, no communication"}},
                               .setsIdentified = true,
                               .failedReadIsWrong = false}) {
    QMenu* range = ui->menu(m_menus, QStringLiteral("Mnu_Bereich"), {"Bereich", "Range"});
    ui->window_entry(range, QStringLiteral("Mnu_Linearbereich"),
                     {"&Linearbereich", "&Linear range"}, QStringLiteral("Frm_5537Bereich"),
                     [this] { open_range(); });

    // A white window with the picture above the status line.
    setAutoFillBackground(true);
    // Works on a copy of the current palette, so the colours other than the window background stay
    // as they are.
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    auto* picture = transducer_picture(this);
    picture->setObjectName(QStringLiteral("Img_5537"));
    // Index 0 puts the picture above whatever the family window has already laid out, and the
    // stretch of 1 lets it take spare height.
    ui->layout()->insertWidget(0, picture, 1);

    // Comes last, so that the menu and the picture exist before the family window starts its work.
    start();
}

void Frm_5537::open_range() {
    {
        // The inner block ends the hourglass before the modal window opens; without it, the object
        // would live until that window closed.
        const WaitCursor hourglass;
        link().send_command(kUnlockCommand, Config::write_unlock_word(), 0);
    }
    window_registry().show_modal_or_explain(QStringLiteral("Frm_5537Bereich"), this);
}
