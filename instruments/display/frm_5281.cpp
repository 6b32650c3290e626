/*
 * Supplies the settings that make the shared DisplayMainWindow serve this instrument family; the
 * constructor only fills the description and adds no behaviour of its own.
 */
#include "instruments/display/frm_5281.h"

#include "instruments/display/display_words.h"

// Both type codes are listed as accepted, while the demo reads name only the V5281. Windows are
// referred to by name here, so the strings must match the names those windows give themselves,
// such as "Frm_5281Linear".
Frm_5281::Frm_5281(QWidget* owner)
    : DisplayMainWindow(
          owner,
          {.family = {.name = QStringLiteral("Frm_5281"),
                      .title = {"V5281/V5376 Anzeigegerät", "V5281/V5376 Display instrument"},
                      .sizeTwips = {7560, 5880},
                      .identityWord = display_words::kIdentity,
                      .demoReads = {display_words::kType5281},
                      .accepted = {display_words::kType5281, display_words::kType5376},
                      .unlocksAtLoad = false,
                      .calibrationWindow = QStringLiteral("Frm_5281Initialisieren"),
                      .ctrlShiftLWindow = QStringLiteral("Frm_Tolmo"),
                      .exitEndsSession = true},
           .model = QStringLiteral("V5281"),
           .pictures = 2,
           .pictureName = QStringLiteral("Picture"),
           .rangeMenu = {"Be&reich", "&Range"},
           .rangeWindow = QStringLiteral("Frm_5281Linear")}) {}
