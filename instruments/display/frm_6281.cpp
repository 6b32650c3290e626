/*
 * Supplies only data: the constructor fills one description and DisplayMainWindow works from it.
 * Both identity words, 0x6281 and 0x6573, are accepted, so one window serves both instruments. The
 * calibration and range windows are given by the same strings as those windows use for their own
 * names.
 */
#include "instruments/display/frm_6281.h"

Frm_6281::Frm_6281(QWidget* owner)
    : DisplayMainWindow(
          owner,
          {.family = {.name = QStringLiteral("Frm_6281"),
                      .title = {"V6281/R6573 Anzeigegerät", "V6281/R6573 Display instrument"},
                      .sizeTwips = {9100, 5880},
                      .identityWord = 0,
                      // Read twice: the second answer decides.
                      .demoReads = {0x6573, 0x6281},
                      .accepted = {0x6281, 0x6573},
                      .unlocksAtLoad = false,
                      .calibrationWindow = QStringLiteral("Frm_6281Initialisieren"),
                      .ctrlShiftLWindow = QStringLiteral("Frm_Tolmo"),
                      .exitEndsSession = true},
           .model = QStringLiteral("V6281"),
           .pictures = 2,
           .pictureName = QStringLiteral("Image"),
           .rangeMenu = {"&Bereich", "&Range"},
           .rangeWindow = QStringLiteral("Frm_6281Linear")}) {}
