#include "instruments/display/frm_5173.h"

Frm_5173::Frm_5173(QWidget* owner)
    : DisplayMainWindow(owner,
                        {.family = {.name = QStringLiteral("Frm_5173"),
                                    .title = {"V5173 Anzeigegerät", "V5173 Display instrument"},
                                    .sizeTwips = {4350, 3900},
                                    .identityWord = 19,
                                    .demoReads = {0x5173},
                                    // Some instruments hold the model number as a plain decimal.
                                    .accepted = {0x5173, 5173},
                                    .unlocksAtLoad = false,
                                    .calibrationWindow = QStringLiteral("Frm_5173Initialisieren"),
                                    .ctrlShiftLWindow = {},
                                    .exitEndsSession = false},
                         .model = QStringLiteral("V5173"),
                         .pictures = 1,
                         .rangeMenu = {"Be&reich", "&Range"},
                         .rangeWindow = QStringLiteral("Frm_5173Linear")}) {}
