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
        sim.setReplyDelay(40);
    }
};

TEST_F(CustomModulesPty, TheV6459EntryOpensTheWindowAndWritesTheHardwareType) {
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

} // namespace
