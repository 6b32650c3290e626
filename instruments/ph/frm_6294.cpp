/*
 * Configures the shared meter main window for one meter family. The constructor has no code of its
 * own; everything particular to the family is passed to MeterMainWindow as data.
 */
#include "instruments/ph/frm_6294.h"

#include "instruments/ph/meter_words.h"

// Two type codes are accepted, but demoReads lists only the first.
Frm_6294::Frm_6294(QWidget* owner)
    : MeterMainWindow(
          owner, {.family = {.name = QStringLiteral("Frm_6294"),
                             .title = {"V6294 pH/rH Messgerät", "V6294 pH/rH Instrument"},
                             .sizeTwips = {6600, 4600},
                             .identityWord = 0,
                             .demoReads = {meter_words_6294::kType6294},
                             .accepted = {meter_words_6294::kType6294, meter_words_6294::kType6549},
                             .calibrationWindow = QStringLiteral("Frm_6294Initialisieren"),
                             .ctrlShiftLWindow = {}},
                  .model = {},
                  .settingsItem = QStringLiteral("Mnu_6294Einstellen"),
                  .settingsWindow = QStringLiteral("Frm_6294Einstellen")}) {}
