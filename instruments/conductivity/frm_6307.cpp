/*
 * Describes the V6307/R6573 main window to ConductivityMainWindow as one set of values, such as
 * title, size and accepted identities; it adds no behaviour of its own.
 */
#include "instruments/conductivity/frm_6307.h"

// settingsWindow and calibrationWindow repeat the names that those windows give themselves in
// their own constructors or build methods, so a rename has to change both places.
Frm_6307::Frm_6307(QWidget* owner)
    : ConductivityMainWindow(
          owner, {.family = {.name = QStringLiteral("Frm_6307"),
                             .title = {"V6307/R6573 Leitwertmessgerät",
                                       "V6307/R6573 Conductivity instrument"},
                             .sizeTwips = {6600, 4600},
                             .identityWord = 0,
                             .demoReads = {0x6307},
                             // 0x6507 is the R6573 in its conductivity version; 0x6573 is
                             // the R6573 display, another instrument.
                             .accepted = {0x6307, 0x6507},
                             .unlocksAtLoad = false,
                             .calibrationWindow = QStringLiteral("Frm_6307Initialisieren"),
                             .ctrlShiftLWindow = {},
                             .exitEndsSession = true},
                  .model = QStringLiteral("V6307"),
                  .settingsItem = QStringLiteral("Mnu_6307Einstellen"),
                  .settingsWindow = QStringLiteral("Frm_6307Einstellen")}) {}
