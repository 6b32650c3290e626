/*
 * Drives the V5294 settings window against a simulated device and checks both what its controls
 * show and which commands it sends. The tests put words into the device's memory, open the window
 * so that it loads them, then click controls and compare the command log, which is usually cleared
 * first so that the load does not count. In that log T0 selects a word, T2 reads it, T1 writes it
 * and T7 closes a change. Answers to message boxes and handlers for dialogs have to be registered
 * before the click that opens them.
 */
#include "instruments/ph/frm_5294einstellen.h"

#include "common/shared.h"
#include "support/settings_window_fixture.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

class V5294Settings : public SettingsWindowTest {};

TEST_F(V5294Settings, DemoLoadShowsPhWithPt100) {
    shared().link.g_demo_mode = true;
    auto w = open<Frm_5294Einstellen>();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Demo Modus – 5294 Einstellen"));
    for (const char* on : {"Opt_pH", "Opt_0_20mA", "Opt_0_14pH", "Chk_Pt100"})
        EXPECT_TRUE(checked(w.get(), on)) << on;
    for (const char* off : {"Opt_mV", "Opt_4_20mA", "Opt_2_12pH"})
        EXPECT_FALSE(checked(w.get(), off)) << off;
    EXPECT_EQ(text(w.get(), "Txt_Temperatur"), "25.0");
    EXPECT_FALSE(enabled(w.get(), "Txt_Temperatur"));
    EXPECT_TRUE(enabled(w.get(), "But_GWEinstellen"));
    EXPECT_EQ(text(w.get(), "Txt_Messwert"), "") << "the V5294 reports no measured value";
    EXPECT_TRUE(sim.frames().isEmpty());
}

TEST_F(V5294Settings, ProgrammingSetsTheChosenBitsAndKeepsTheOthers) {
    set_words({{1, 0x0F20}, {2, 215}, {20, 261}});
    auto w = open<Frm_5294Einstellen>();
    EXPECT_FALSE(checked(w.get(), "Chk_Pt100")) << "bit 5: manual temperature";
    EXPECT_EQ(text(w.get(), "Txt_Temperatur"), "21.5");
    // A read is a select followed by T2. Addresses are logged in hex, so word 20 appears as 0014.
    EXPECT_EQ(sim.commands(),
              QStringList({"T0 0001", "T2 0000", "T0 0002", "T2 0000", "T0 0014", "T2 0000"}));
    click(w.get(), "Opt_mV");
    click(w.get(), "Opt_4_20mA");
    click(w.get(), "Opt_2_12pH");
    sim.clearLog();
    boxes.answer(PromptAnswer::Ok);
    click(w.get(), "But_Programmieren");
    // The three choices add bits 0, 6 and 7 to the loaded word: 0x0F20 | 0x00C1 = 0x0FE1. Bits 8
    // to 11 belong to no control clicked here and must survive. 00D7 is the loaded 215, written
    // back unchanged.
    EXPECT_EQ(sim.commands(),
              QStringList({unlock(), "T0 0001", "T1 0FE1", "T0 0002", "T1 00D7", "T7 0000"}));
    EXPECT_EQ(boxes.texts(), QStringList{"Neue Werte programmiert"});

    click(w.get(), "Opt_pH");
    click(w.get(), "Opt_0_20mA");
    click(w.get(), "Chk_Pt100");
    sim.clearLog();
    boxes.answer(PromptAnswer::Ok);
    click(w.get(), "But_Programmieren");
    // Bit 7 stays because the 2 to 12 pH range was not switched back. Bits 0 and 6 are cleared
    // again, and bit 5 goes now that Pt100 is checked.
    EXPECT_EQ(sim.word(1), 0x0F80);
}

TEST_F(V5294Settings, TheLimitWordsFollowTheMode) {
    const struct {
        qint32 flags;
        const char* lower;
        const char* limit2;
        int word1;
        int word2;
    } cases[] = {
        {0x0000, "0.00", "14.00", 3, 4},
        {0x0001, "-1000", "1000", 5, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flags);
        // Both pairs of limit words are filled, whichever mode is tested. 2345 lies beyond either
        // range and is cut to its upper end, 14.00 or 1000.
        set_words({{1, c.flags}, {3, 500}, {4, 2345}, {5, -300}, {6, 2345}});
        auto w = open<Frm_5294Einstellen>();
        sim.clearLog();
        QStringList seen;
        host.onShow("Frm_Grenzwerte", [&](QDialog* d) {
            seen << find_child<QLabel>(d, "Lbl_Limitunten")->text() << text(d, "Txt_Gw2");
        });
        click(w.get(), "But_GWEinstellen");
        EXPECT_EQ(seen, QStringList({c.lower, c.limit2}));
        // Formatting the address in decimal matches the hex log because these addresses are below
        // 10.
        EXPECT_EQ(
            sim.commands(),
            QStringList({QStringLiteral("T0 %1").arg(c.word1, 4, 10, QChar('0')), "T2 0000",
                         QStringLiteral("T0 %1").arg(c.word2, 4, 10, QChar('0')), "T2 0000"}));
    }
}

TEST_F(V5294Settings, TheLimitDialogsInversionsReachTheNextProgramming) {
    set_words({{1, 0x0000}, {2, 250}});
    auto w = open<Frm_5294Einstellen>();
    host.onShow("Frm_Grenzwerte", [this](QDialog* d) {
        click(d, "Chk_LedGW2");
        boxes.answer(PromptAnswer::Ok);
        click(d, "But_Programm");
    });
    click(w.get(), "But_GWEinstellen");
    EXPECT_EQ(sim.word(1), 0x0200);
    sim.clearLog();
    boxes.answer(PromptAnswer::Ok);
    // The dialog has changed word 1 in the meantime. The window writes the whole word, so it has
    // to take over bit 0x0200 or this run would clear it.
    click(w.get(), "But_Programmieren");
    EXPECT_EQ(sim.word(1), 0x0200);
}

TEST_F(V5294Settings, AFailedLoadReadRefusesProgrammingAndLimits) {
    set_words({{1, 0x0001}, {2, 250}});
    never_answer(sim, "T2", {2});
    // Two boxes follow the silent read of word 2: the offer of demo mode, declined here, and then
    // the communication error.
    boxes.answer(PromptAnswer::Cancel);
    boxes.answer(PromptAnswer::Ok);
    auto w = open<Frm_5294Einstellen>();
    never_answer(sim, "T2", {});
    ASSERT_EQ(boxes.shown().size(), 2);
    EXPECT_EQ(boxes.shown()[1].title, "Fehler Kommunikation");
    // With word 2 unread, programming would write a temperature that the device never reported.
    EXPECT_FALSE(enabled(w.get(), "But_Programmieren"));
    EXPECT_FALSE(enabled(w.get(), "But_GWEinstellen"));
}

TEST_F(V5294Settings, ExitSendsNothing) {
    auto w = open<Frm_5294Einstellen>();
    sim.clearLog();
    click(w.get(), "But_Beenden");
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(sim.frames().isEmpty());
}

} // namespace
