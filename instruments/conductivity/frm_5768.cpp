#include "instruments/conductivity/frm_5768.h"

Frm_5768::Frm_5768(QWidget* owner)
    : ConductivityMainWindow(owner,
                             {.name = QStringLiteral("Frm_5768"),
                              .title = {"V5768 Leitwertmessgerät", "V5768 Conductivity instrument"},
                              .model = QStringLiteral("V5768"),
                              .accepted = {0x5768},
                              .demoIdentity = 0x5768,
                              .unlocksAtLoad = true,
                              .settingsItem = QStringLiteral("Mnu_5768Einstellen"),
                              .settingsWindow = QStringLiteral("Frm_5768Einstellen"),
                              // The V5768 is calibrated in the V5307's window.
                              .calibrationWindow = QStringLiteral("Frm_5307Initialisieren"),
                              .exitEndsSession = false}) {}
