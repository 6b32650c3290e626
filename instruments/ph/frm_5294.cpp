/*
 * Configures the shared meter main window for the V5294; the class adds no behaviour of its own,
 * just names, titles, size and type word.
 */
#include "instruments/ph/frm_5294.h"

#include "instruments/ph/meter_words.h"

// kType serves as demo reading and as accepted type, so the two agree. The designated initialisers
// must keep the member order of their structs.
Frm_5294::Frm_5294(QWidget* owner)
    : MeterMainWindow(owner,
                      {.family = {.name = QStringLiteral("Frm_5294"),
                                  .title = {"V5294 pH/rH Messgerät", "V5294 pH/rH Instrument"},
                                  .sizeTwips = {6600, 4600},
                                  .identityWord = 0,
                                  .demoReads = {meter_words_5294::kType},
                                  .accepted = {meter_words_5294::kType},
                                  .calibrationWindow = QStringLiteral("Frm_5294Initialisieren"),
                                  .ctrlShiftLWindow = {}},
                       .model = QStringLiteral("V5294"),
                       .settingsItem = QStringLiteral("Mnu_5294Einstellen"),
                       .settingsWindow = QStringLiteral("Frm_5294Einstellen")}) {}
