#include "app/frm_haupt.h"
#include "common/shared.h"
#include "common/texts.h"
#include "support/logged_frame.h"
#include "support/pty_link_fixture.h"
#include "support/widgets.h"

#include <QDialog>
#include <QLineEdit>

namespace {

// The V5537 from the instrument menu through the production serial port on a
// real terminal device: Frm_5537 identifies the simulated instrument, and its
// linear range window programs the range back into it.
class TransducerPtyTest : public PtyLinkFixture {
protected:
    void SetUp() override {
        PtyLinkFixture::SetUp();
        assign_shared_texts(1);
        connect_line(3, {.baud = 9600});
        link().timing().reply_ms = 200; // margin for a loaded machine
        link().timing().window_pause_percent = 4;
        use_production_windows();
    }
};

TEST_F(TransducerPtyTest, TheMenuItemOpensFrm5537AndItsRangeIsProgrammed) {
    sim.setWord(0, 0x5537);
    sim.setWord(17, 0);
    sim.setWord(11, 2000);
    sim.setWord(12, 10000);
    sim.setWord(13, 0);
    sim.setWord(14, 2000);
    sim.setWord(15, 0);
    sim.setWord(16, 1000);

    QString status;
    QStringList opened;
    host.onShow(QStringLiteral("Frm_5537"), [&](QDialog* w) {
        status = find_child<QLineEdit>(w, "Txt_Schirm")->text();
        opened = sim.commands();
        trigger(w, "Mnu_Linearbereich");
    });
    host.onShow(QStringLiteral("Frm_5537Bereich"), [&](QDialog* w) {
        enter_text(w, "Txt_WertOE", "16");
        sim.clearLog();
        click(w, "But_Programmieren");
    });

    Frm_Haupt main;
    trigger(&main, "Mnu_GerätetypV5537");

    EXPECT_EQ(host.opened(), (QStringList{"Frm_5537", "Frm_5537Bereich"}));
    ASSERT_GE(opened.size(), 2);
    // The menu's unlock, then the window's own before it reads word 0.
    EXPECT_EQ(opened.mid(0, 2), (QStringList{logged_unlock(), logged_unlock()}));
    EXPECT_EQ(status, QStringLiteral("V5537 identifiziert, Kommunikation läuft"));
    EXPECT_TRUE(shared().instrument.g_device_identified);
    EXPECT_TRUE(boxes.shown().isEmpty());
    EXPECT_EQ(sim.word(11), 2000);
    EXPECT_EQ(sim.word(12), 8000);
    EXPECT_EQ(sim.word(13), 0);
    EXPECT_EQ(sim.word(14), 2000);
    EXPECT_EQ(sim.word(15), 0);
    EXPECT_EQ(sim.word(16), 1000);
    EXPECT_EQ(sim.word(17), 0);
    EXPECT_EQ(sim.word(0), 0x5537);
    EXPECT_EQ(sim.writes().size(), 8);
    EXPECT_EQ(sim.commands().last(), logged("T7", 0));
    for (const SimFrame& f : sim.frames())
        EXPECT_TRUE(f.valid);
}

} // namespace
