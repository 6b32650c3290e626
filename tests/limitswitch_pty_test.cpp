/*
 * Runs the limit switch window end to end: a menu action in the main window opens the dialog,
 * which talks over the link to the simulated instrument. The hook given to host.onShow does the
 * operator's work while the dialog is shown, so it has to be registered before the menu item is
 * triggered. What it sees is copied into locals, and the checks after the trigger compare these,
 * the message boxes, the stored words and the command log.
 */
#include "app/frm_haupt.h"
#include "common/shared.h"
#include "common/texts.h"
#include "support/logged_frame.h"
#include "support/pty_link_fixture.h"
#include "support/widgets.h"

#include <QDialog>
#include <QLineEdit>

namespace {

// The V5362 from the instrument menu through the production serial port on a
// real terminal device: Frm_5362 identifies the simulated limit switch, takes
// new limits and transfers them.
class LimitSwitchPty : public PtyLinkFixture {
protected:
    void SetUp() override {
        PtyLinkFixture::SetUp();
        assign_shared_texts(1);
        connect_line(1);
        link().timing().reply_ms = 200; // margin for a loaded machine
        use_production_windows();
    }
};

TEST_F(LimitSwitchPty, TheMenuItemOpensTheConfigurationWhichTransfers) {
    sim.setWord(0, 0x5362);
    sim.setWord(1, 0x0410); // current input, relay 1 inverted
    sim.setWord(6, 0);
    sim.setWord(7, 10000);
    sim.setWord(10, 2000);
    sim.setWord(11, 3000);
    sim.setWord(12, 50);
    sim.setWord(13, 60);

    QString status;
    QStringList atOpening;
    host.onShow(QStringLiteral("Frm_5362"), [&](QDialog* w) {
        status = find_child<QLineEdit>(w, "Txt_Schirm")->text();
        atOpening = sim.commands();
        enter_text(w, "Txt_Eingang_unten", "10");
        enter_text(w, "Txt_Eingang_oben", "90");
        enter_text(w, "Txt_Gw1", "45.5");
        enter_text(w, "Txt_Hy2", "1.25");
        // The answer is queued before the click, because the box appears while the click is still
        // being handled.
        boxes.answer(PromptAnswer::Ok);
        click(w, "But_Programm");
        click(w, "But_beenden");
    });

    Frm_Haupt main;
    trigger(&main, "Mnu_GerätetypV5362");

    EXPECT_EQ(host.opened(), QStringList({"Frm_5362"}));
    ASSERT_FALSE(atOpening.isEmpty());
    EXPECT_EQ(atOpening.first(), logged_unlock());
    EXPECT_EQ(status, QStringLiteral("Kommunikation läuft"));
    EXPECT_TRUE(shared().instrument.g_device_identified);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("Werte programmiert !"));
    EXPECT_EQ(sim.word(1), 0x0410);
    // Entered numbers are stored times 100: 10 becomes 1000, 45.5 becomes 4550 and 1.25 becomes
    // 125. Words 1, 11 and 12 were not edited and must come back unchanged.
    EXPECT_EQ(sim.word(6), 1000);
    EXPECT_EQ(sim.word(7), 9000);
    EXPECT_EQ(sim.word(10), 4550);
    EXPECT_EQ(sim.word(11), 3000);
    EXPECT_EQ(sim.word(12), 50);
    EXPECT_EQ(sim.word(13), 125);
    const QStringList log = sim.commands();
    EXPECT_EQ(log.last(), logged("T7", 0));
    EXPECT_EQ(log.count(logged("T7", 0)), 2); // the transfer's and the exit's
    for (const SimFrame& f : sim.frames())
        EXPECT_TRUE(f.valid);
}

} // namespace
