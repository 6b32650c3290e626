/*
 * Describes the V5173 to the shared main window. The constructor fills in the description that
 * DisplayMainWindow takes and runs no code of its own. The description gives the word with the
 * type code, the codes accepted there, and the calibration and range windows, which are named by
 * string.
 */
#include "instruments/display/frm_5173.h"

#include "instruments/display/display_words_5173.h"

// Both codes have to be listed: 0x5173 is 20851 as a number, so it does not match a word that
// holds 5173.
Frm_5173::Frm_5173(QWidget* owner)
    : DisplayMainWindow(owner,
                        {.family = {.name = QStringLiteral("Frm_5173"),
                                    .title = {"V5173 Anzeigegerät", "V5173 Display instrument"},
                                    .sizeTwips = {4350, 3900},
                                    .identityWord = display_words_5173::kIdentity,
                                    .demoReads = {display_words_5173::kType5173},
                                    // Some instruments hold the model number as a plain decimal.
                                    .accepted = {display_words_5173::kType5173,
                                                 display_words_5173::kType5173Decimal},
                                    .unlocksAtLoad = false,
                                    .calibrationWindow = QStringLiteral("Frm_5173Initialisieren"),
                                    .ctrlShiftLWindow = {},
                                    .exitEndsSession = false},
                         .model = QStringLiteral("V5173"),
                         .pictures = 1,
                         .pictureName = QStringLiteral("Picture"),
                         .rangeMenu = {"Be&reich", "&Range"},
                         .rangeWindow = QStringLiteral("Frm_5173Linear")}) {}
