/*
 * Supplies the fixed data of the V5768 main window to ConductivityMainWindow; the file adds no
 * behaviour of its own.
 */
#include "instruments/conductivity/frm_5768.h"

// The demo read equals the one accepted identity, 0x5768, so the two entries belong together. The
// settings window's name is the one Frm_5768Einstellen gives itself in name_window().
Frm_5768::Frm_5768(QWidget* owner)
    : ConductivityMainWindow(
          owner, {.family = {.name = QStringLiteral("Frm_5768"),
                             .title = {"V5768 Leitwertmessgerät", "V5768 Conductivity instrument"},
                             .sizeTwips = {6600, 4600},
                             .identityWord = 0,
                             .demoReads = {0x5768},
                             .accepted = {0x5768},
                             .unlocksAtLoad = true,
                             // The V5768 is calibrated in the V5307's window.
                             .calibrationWindow = QStringLiteral("Frm_5307Initialisieren"),
                             .ctrlShiftLWindow = {},
                             .exitEndsSession = false},
                  .model = QStringLiteral("V5768"),
                  .settingsItem = QStringLiteral("Mnu_5768Einstellen"),
                  .settingsWindow = QStringLiteral("Frm_5768Einstellen")}) {}
