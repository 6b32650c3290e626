/*
 * Drives two customer-module windows through Frm_Kundenspezifisch and compares the commands that
 * arrive at the simulated module. SetUp selects the production windows, connects an echoing line
 * and shortens the link timings. Each test registers its window's clicks with host.onShow before
 * trigger, because they run while the menu entry is being handled. The log, the stored words and
 * the text copied out of the window are then checked.
 */
#include "app/frm_kundenspezifisch.h"
#include "common/shared.h"
#include "support/logged_frame.h"
#include "support/pty_link_fixture.h"
#include "support/widgets.h"

#include <QDialog>
#include <QLineEdit>

namespace {

// The customer modules end to end: the service menu's entry opens the window,
// which reopens the production serial port at 19200 baud and talks over a
// two-wire line (the pty peer echoes) to the simulated module.
class CustomModulesPty : public PtyLinkFixture {
protected:
    void SetUp() override {
        PtyLinkFixture::SetUp();
        use_production_windows();
        connect_line(5, {.baud = 19200, .echo = true});
        LinkTiming& t = link().timing();
        t.two_wire_reply_ms = 300; // margin for a loaded machine
        t.two_wire_start_pause_ms = 1;
        t.two_wire_char_pause_ms = 0;
        t.echo_ms = 80;
        t.window_pause_percent = 1;
        // The delay has to stay below two_wire_reply_ms: 40 ms against 300 ms leaves room for
        // scheduling delays.
        sim.setReplyDelay(40);
    }
};

TEST_F(CustomModulesPty, TheV6459EntryOpensTheWindowAndWritesTheHardwareType) {
    // A value above 5 is acknowledged but stored as 0, so the acknowledgement alone does not prove
    // that a type was taken. The 2 typed below is stored as it is.
    sim.onCommand(QStringLiteral("T1"), [this](const SimFrame& f) -> std::optional<SimReply> {
        // The module keeps only the types it knows.
        sim.setWord(1, f.value > 5 ? 0 : f.value);
        return SimReply::ack();
    });
    QString shown;
    QString speed;
    host.onShow(QStringLiteral("Frm_6459_Initialisieren"), [&](QDialog* w) {
        speed = port.settings();
        find_child<QLineEdit>(w, "Txt_hwtype")->setText(QStringLiteral("2"));
        click(w, "But_hwType");
        shown = find_child<QLineEdit>(w, "Txt_hwtype")->text();
    });
    Frm_Kundenspezifisch menu(nullptr);
    trigger(&menu, QStringLiteral("mnu_V6459_pH"));
    EXPECT_EQ(host.opened(), QStringList{QStringLiteral("Frm_6459_Initialisieren")});
    EXPECT_EQ(speed, QStringLiteral("19200,N,8,1"));
    EXPECT_TRUE(shared().link.g_two_wire_mode);
    EXPECT_EQ(sim.commands(),
              (QStringList{logged_unlock(), "T0 0001", "T1 0002", "T0 0001", "T2 0000"}));
    EXPECT_EQ(sim.word(1), 2);
    EXPECT_EQ(shown, QStringLiteral("2"));
    EXPECT_TRUE(boxes.shown().isEmpty());
    for (const SimFrame& f : sim.frames())
        EXPECT_TRUE(f.valid);
}

TEST_F(CustomModulesPty, TheV6298EntryOpensTheWindowAndACurrentRunReachesTheModule) {
    QString sent;
    host.onShow(QStringLiteral("Frm_V6298_V83_BT_mA_Abgleich"), [&](QDialog* w) {
        click(w, "But_20mA");
        enter_text(w, "Txt_20mA", "19.9");
        click(w, "But_4mA");
        enter_text(w, "Txt_4mA", "4.1");
        click(w, "But_Messen");
        sent = find_child<QLineEdit>(w, "Txt_4mAWert")->text();
    });
    Frm_Kundenspezifisch menu(nullptr);
    trigger(&menu, QStringLiteral("mnu_V6298_1W_mA"));
    EXPECT_EQ(host.opened(), QStringList{QStringLiteral("Frm_V6298_V83_BT_mA_Abgleich")});
    EXPECT_EQ(port.settings(), QStringLiteral("19200,N,8,1"));
    // D6D8 is 55000 and 09C4 is 2500. With 19.9 mA and 4.1 mA read at them, one mA is 52500 / 15.8
    // = 3322.8 steps, so 4 mA needs 2500 - 332 = 2168 and 20 mA needs 55000 + 332 = 55332.
    EXPECT_EQ(sim.commands(),
              (QStringList{logged_unlock(), "A3 D6D8", logged_unlock(), "A2 09C4", logged_unlock(),
                           logged("A2", 2168), logged("A3", 55332), "T7 0000"}));
    EXPECT_EQ(sent, QStringLiteral("2168"));
    EXPECT_TRUE(boxes.shown().isEmpty());
}

} // namespace
