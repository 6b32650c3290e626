#include "instruments/conductivity/frm_5307.h"

Frm_5307::Frm_5307(QWidget* owner)
    : ConductivityMainWindow(
          owner, {.name = QStringLiteral("Frm_5307"),
                  .title = {"V5307/V5376 Leitwertmessgerät", "V5307/V5376 Conductivity instrument"},
                  .model = QStringLiteral("V5307"),
                  .accepted = {0x5307, 0x5376},
                  .demoIdentity = 0x5307,
                  .unlocksAtLoad = false,
                  .settingsItem = QStringLiteral("Mnu_5307Einstellen"),
                  .settingsWindow = QStringLiteral("Frm_5307Einstellen"),
                  .calibrationWindow = QStringLiteral("Frm_5307Initialisieren"),
                  .exitEndsSession = true}) {}
