#pragma once

#include "common/texts.h"
#include "instruments/display/frm_5173initialisieren.h"
#include "instruments/isolating/frm_6203initialisieren.h"
#include "instruments/isolating/frm_7537initialisieren.h"
#include "support/calibration_fixture.h"
#include "support/isolating_sim.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <functional>
#include <memory>

// The calibration windows that give the serial number by a scroll bar, for
// tests over all three: an instrument that keeps serial number 1500 and takes
// a new one with "T3", and each window with the settings section that keeps
// its last number used ("Serienummer").
class SerialBarWindowTest : public CalibrationWindowTest {
protected:
    void SetUp() override {
        CalibrationWindowTest::SetUp();
        assign_shared_texts(1);
        sim.setWord(0, 1500);
        give_serial_on_t3(sim);
        accept_range_word(sim);
    }

    struct Window {
        const char* name;
        QString section;
        // Builds the window, shown and loaded.
        std::function<std::unique_ptr<QDialog>()> open;
    };
    QList<Window> windows() {
        return {
            {"V7537", QStringLiteral("7537Initialisieren"),
             [this] { return std::unique_ptr<QDialog>(open<Frm_7537Initialisieren>()); }},
            {"V5173", QStringLiteral("5173Initialisieren"),
             [this] { return std::unique_ptr<QDialog>(open<Frm_5173Initialisieren>()); }},
            {"V6203", QStringLiteral("6203Initialisieren"),
             [this] { return std::unique_ptr<QDialog>(open<Frm_6203Initialisieren>()); }},
        };
    }
};
