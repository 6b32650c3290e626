/*
 * Configures the conductivity main window for one meter family and adds no behaviour of its own.
 * The two window names are the ones that the settings and calibration windows give themselves.
 */
#include "instruments/conductivity/frm_5307.h"

// Designated initialisers must follow the order in which the spec structs declare their members,
// so a new entry goes in at its declared place.
Frm_5307::Frm_5307(QWidget* owner)
    : ConductivityMainWindow(
          owner, {.family = {.name = QStringLiteral("Frm_5307"),
                             .title = {"V5307/V5376 Leitwertmessgerät",
                                       "V5307/V5376 Conductivity instrument"},
                             .sizeTwips = {6600, 4600},
                             .identityWord = 0,
                             .demoReads = {0x5307},
                             .accepted = {0x5307, 0x5376},
                             .unlocksAtLoad = false,
                             .calibrationWindow = QStringLiteral("Frm_5307Initialisieren"),
                             .ctrlShiftLWindow = {},
                             .exitEndsSession = true},
                  .model = QStringLiteral("V5307"),
                  .settingsItem = QStringLiteral("Mnu_5307Einstellen"),
                  .settingsWindow = QStringLiteral("Frm_5307Einstellen")}) {}
