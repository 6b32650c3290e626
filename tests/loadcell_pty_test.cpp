#include "app/frm_haupt.h"
#include "common/shared.h"
#include "common/texts.h"
#include "support/pty_link_fixture.h"
#include "support/widgets.h"

#include <QDialog>
#include <QLineEdit>

namespace {

// The load-cell module end to end: the instrument menu's item opens Frm_5653
// on a two-wire line at 19200 baud, and its range setup reads the module's
// words through the production serial port, a real terminal device and the
// simulated module behind the pty master.
class LoadCellPtyTest : public PtyLinkFixture {
protected:
    void SetUp() override {
        PtyLinkFixture::SetUp();
        assign_shared_texts(1);
        use_production_windows();
        connect_line(6, {.baud = 19200, .echo = true});
        LinkTiming& t = link().timing();
        t.two_wire_reply_ms = 300; // margin for a loaded machine
        t.two_wire_start_pause_ms = 1;
        t.two_wire_char_pause_ms = 0;
        t.echo_ms = 80;
        // The module turns the line around after the program read its echo.
        sim.setReplyDelay(40);
    }
};

TEST_F(LoadCellPtyTest, TheMenuItemOpensFrm5653AndItsRangeSetupReadsTheModule) {
    sim.setWord(1, 240);
    sim.setWord(2, 3900);
    sim.setWord(6, 1000);
    sim.setWord(7, 9000);
    sim.setWord(8, 12);

    QStringList shown;
    QStringList loadReads;
    bool twoWireInRange = false;
    host.onShow(QStringLiteral("Frm_5653"), [&](QDialog* w) {
        sim.clearLog();
        trigger(w, "Mnu_Linearbereich");
    });
    host.onShow(QStringLiteral("Frm_5653Linear"), [&](QDialog* w) {
        twoWireInRange = shared().link.g_two_wire_mode;
        loadReads = sim.commands();
        for (const char* box : {"Txt_EingangMin", "Txt_EingangMax", "Txt_AnzZyklen"})
            shown << find_child<QLineEdit>(w, box)->text();
        w->reject();
    });

    Frm_Haupt main;
    trigger(&main, "Mnu_GerätetypV5653");

    EXPECT_EQ(host.opened(), (QStringList{"Frm_5653", "Frm_5653Linear"}));
    EXPECT_TRUE(twoWireInRange);
    EXPECT_EQ(loadReads, (QStringList{"T0 0001", "T2 0000", "T0 0002", "T2 0000", "T0 0006",
                                      "T2 0000", "T0 0007", "T2 0000", "T0 0008", "T2 0000"}));
    EXPECT_EQ(shown, (QStringList{"10.00", "90.00", "12"}));
    EXPECT_EQ(port.settings(), QStringLiteral("19200,N,8,1"));
    EXPECT_FALSE(shared().link.g_two_wire_mode) << "off once the main window closed";
    EXPECT_TRUE(boxes.shown().isEmpty());
    for (const SimFrame& f : sim.frames())
        EXPECT_TRUE(f.valid);
}

} // namespace
