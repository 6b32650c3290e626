/*
 * Drives the isolating amplifier windows from the main menu down to a simulated instrument on a
 * real terminal device and checks the words it ends up holding. Handlers registered with
 * host.onShow act as the user: they run when their window is shown, and one window's handler opens
 * the next. A single trigger on the main window therefore runs the whole chain, and the checks
 * come after it. The input table lies in words 62 to 94, the output table in words 95 to 127, and
 * word 1 holds the range.
 */
#include "app/frm_haupt.h"
#include "common/config.h"
#include "common/shared.h"
#include "support/isolating_fixture.h"
#include "support/logged_frame.h"
#include "support/pty_link_fixture.h"
#include "support/widgets.h"

#include <QAbstractButton>
#include <QDialog>
#include <QLineEdit>

namespace {

// The V6203 from the instrument menu through the production serial port on a
// real terminal device: Frm_6203 identifies the simulated instrument, and its
// standard range window programs the range word and both tables.
class IsolatingPtyTest : public PtyLinkFixture {
protected:
    void SetUp() override {
        PtyLinkFixture::SetUp();
        // Text set 1 is German, the language of the status text compared below.
        assign_shared_texts(1);
        connect_line(3, {.baud = 9600});
        link().timing().reply_ms = 200; // margin for a loaded machine
        use_production_windows();
        accept_range_word(sim);
    }
};

TEST_F(IsolatingPtyTest, TheMenuItemOpensFrm6203AndItsStandardRangeIsProgrammed) {
    // Frm_6203 identifies the instrument from its words, so they must be in place before the menu
    // item is triggered.
    sim.setWord(27, 0x6203);
    sim.setWord(94, 10000);
    sim.setWord(127, 10000);
    // Word 96 is output point 1. Programming must replace 300 by 313, which shows that the table
    // was really written.
    sim.setWord(96, 300);

    QString status;
    QStringList opened;
    host.onShow(QStringLiteral("Frm_6203"), [&](QDialog* w) {
        status = find_child<QLineEdit>(w, "Txt_Schirm")->text();
        opened = sim.commands();
        trigger(w, "Mnu_Standard");
    });
    host.onShow(QStringLiteral("Frm_6203Standart"), [&](QDialog* w) {
        find_child<QAbstractButton>(w, "Opt_E4mA20")->click();
        find_child<QAbstractButton>(w, "Opt_A0V10")->click();
        sim.clearLog();
        click(w, "But_Programmieren");
    });

    Frm_Haupt main;
    trigger(&main, "Mnu_GerätetypV6203");

    EXPECT_EQ(host.opened(), (QStringList{"Frm_6203", "Frm_6203Standart"}));
    ASSERT_FALSE(opened.isEmpty());
    EXPECT_EQ(opened.first(), logged_unlock());
    EXPECT_EQ(status, QStringLiteral("Verbindung läuft!"));
    EXPECT_TRUE(boxes.shown().isEmpty());
    EXPECT_EQ(sim.word(1), 0x31);
    for (int i = 0; i <= 32; ++i) {
        EXPECT_EQ(sim.word(62 + i), 2000 + 250 * i) << i;
        // Adding 16 before dividing by 32 rounds halves up: point 1 is 10016 / 32 = 313.
        EXPECT_EQ(sim.word(95 + i), (10000 * i + 16) / 32) << i;
    }
    EXPECT_EQ(sim.commands().last(), logged("T7", 0));
    for (const SimFrame& f : sim.frames())
        EXPECT_TRUE(f.valid);
}

// The curve chooser from the main window's menu: both columns come from the
// instrument, and an edited cell, programmed, lands in its word.
TEST_F(IsolatingPtyTest, TheCurveChooserFillsTheGridAndAnEditedCellIsProgrammed) {
    sim.setWord(27, 0x6203);
    sim.setWord(1, 0x10);
    // Steps of 300 and 250 end at 9600 and 8000, so a grid filled from a computed full-scale table
    // instead of the instrument would differ.
    for (int i = 0; i <= 32; ++i) {
        sim.setWord(62 + i, 300 * i);
        sim.setWord(95 + i, 250 * i);
    }
    QStringList inputs;
    host.onShow(QStringLiteral("Frm_6203"), [](QDialog* w) { trigger(w, "Mnu_Spezialtabelle"); });
    host.onShow(QStringLiteral("Frm_6203Tabellestart"),
                [](QDialog* w) { click(w, "Cmd_EATabelle"); });
    host.onShow(QStringLiteral("Frm_6203Tabelle"), [&](QDialog* w) {
        for (int row = 0; row <= 32; ++row)
            inputs << find_child<QLineEdit>(w, QStringLiteral("Txt_E_%1").arg(row))->text();
        enter_text(w, "Txt_A_5", "42.5");
        // Cleared after the grid was read, so the first command checked below is the one that
        // starts the programming.
        sim.clearLog();
        click(w, "But_Programmieren");
    });

    Frm_Haupt main;
    trigger(&main, "Mnu_GerätetypV6203");

    EXPECT_EQ(host.opened(), (QStringList{"Frm_6203", "Frm_6203Tabellestart", "Frm_6203Tabelle"}));
    ASSERT_EQ(inputs.size(), 33);
    EXPECT_EQ(inputs[0], "0.00");
    EXPECT_EQ(inputs[10], "30.00") << "0..10 V input as recognised";
    EXPECT_EQ(inputs[32], "96.00");
    EXPECT_TRUE(boxes.shown().isEmpty());
    // 42.5 is stored in hundredths as 4250. The next point keeps its 6 * 250 = 1500, so the edit
    // did not spill into its neighbour.
    EXPECT_EQ(sim.word(95 + 5), 4250);
    EXPECT_EQ(sim.word(95 + 6), 1500);
    EXPECT_EQ(sim.word(62 + 32), 9600);
    EXPECT_EQ(sim.word(1), 0x10);
    EXPECT_EQ(sim.commands().first(), logged("T4", 0x10));
    EXPECT_EQ(sim.commands().last(), logged("T7", 0));
    for (const SimFrame& f : sim.frames())
        EXPECT_TRUE(f.valid);
}

// The V7537 reads nothing when its main window opens: the line tells only
// that a port is in use; its standard range window programs the instrument.
TEST_F(IsolatingPtyTest, TheMenuItemOpensFrm7537AndItsStandardRangeIsProgrammed) {
    // Word 27 is not set here, because this window opens without reading an identity from the
    // instrument.
    sim.setWord(94, 10000);
    sim.setWord(127, 10000);
    sim.setWord(96, 300);

    QString status;
    QStringList opened;
    host.onShow(QStringLiteral("Frm_7537"), [&](QDialog* w) {
        status = find_child<QLineEdit>(w, "Txt_Schirm")->text();
        opened = sim.commands();
        trigger(w, "Mnu_Standard");
    });
    host.onShow(QStringLiteral("Frm_7537Standart"), [&](QDialog* w) {
        find_child<QAbstractButton>(w, "Opt_E4mA20")->click();
        find_child<QAbstractButton>(w, "Opt_A0V10")->click();
        sim.clearLog();
        click(w, "But_Programmieren");
    });

    Frm_Haupt main;
    trigger(&main, "Mnu_GerätetypV7537");

    EXPECT_EQ(host.opened(), (QStringList{"Frm_7537", "Frm_7537Standart"}));
    // The whole list is compared, not just its first entry as for Frm_6203: the unlock must be the
    // only command sent so far.
    EXPECT_EQ(opened, QStringList{logged_unlock()});
    EXPECT_EQ(status, QStringLiteral("Verbindung läuft!"));
    EXPECT_TRUE(boxes.shown().isEmpty());
    EXPECT_EQ(sim.word(1), 0x31);
    for (int i = 0; i <= 32; ++i) {
        EXPECT_EQ(sim.word(62 + i), 2000 + 250 * i) << i;
        EXPECT_EQ(sim.word(95 + i), (10000 * i + 16) / 32) << i;
    }
    EXPECT_EQ(sim.commands().last(), logged("T7", 0));
    for (const SimFrame& f : sim.frames())
        EXPECT_TRUE(f.valid);
}

} // namespace
