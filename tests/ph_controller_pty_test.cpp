/*
 * Drives the path from the main window's menu to the controller's memory over a pseudo terminal.
 * The simulator's words are filled first, then a hook on the host edits and programs the dialog as
 * it is shown, and the assertions run once the menu action has returned.
 */
#include "app/frm_haupt.h"
#include "common/config.h"
#include "common/shared.h"
#include "common/texts.h"
#include "instruments/ph/controller_params.h"
#include "support/pty_link_fixture.h"
#include "support/widgets.h"

#include <QDialog>
#include <QLineEdit>

namespace {

// The V6172 end to end: the instrument menu opens the controller window on a
// simulated V6172 behind a real terminal device, and its programming reaches
// the controller's memory.
class PhControllerPtyTest : public PtyLinkFixture {
protected:
    void SetUp() override {
        PtyLinkFixture::SetUp();
        assign_shared_texts(1);
        connect_line(3, {.baud = 9600});
        link().timing().reply_ms = 200; // margin for a loaded machine
        use_production_windows();
    }
};

TEST_F(PhControllerPtyTest, TheMenuItemOpensFrm6172WhoseProgrammingReachesTheController) {
    sim.setWord(0, v6172::kIdentity);
    sim.setWord(53, 1);
    sim.setWord(89, 20);
    sim.setWord(90, 5);
    sim.setWord(91, 5);
    sim.setWord(92, 5);
    // The range is packed into one long word and is not edited, so it must come through
    // programming unchanged.
    sim.setLongWord(76, v6172::pack_range(4000, 20000));

    // The hook copies its findings into these variables, so the checks below do not need the
    // dialog.
    QString status;
    QStringList programmed;
    // The hook has to be registered before the menu item is triggered, because it runs while the
    // dialog is being shown.
    host.onShow(QStringLiteral("Frm_6172"), [&](QDialog* w) {
        status = find_child<QLineEdit>(w, "Txt_Schirm")->text();
        enter_text(w, "Txt_rel1_ph_sollwert", "7.5");
        enter_text(w, "Txt_rel2_mv_xpband", "-1500");
        sim.clearLog();
        boxes.answer(PromptAnswer::Ok);
        click(w, "Cmd_programmieren");
        programmed = sim.commands();
    });

    Frm_Haupt main;
    trigger(&main, "Mnu_GerätetypV6172");

    EXPECT_EQ(host.opened(), QStringList{"Frm_6172"});
    EXPECT_EQ(status, QStringLiteral("Gerät identifiziert!!!"));
    ASSERT_EQ(boxes.texts(), QStringList{"Daten wurden programmiert!"});
    ASSERT_FALSE(programmed.isEmpty());
    EXPECT_EQ(programmed.first(),
              QStringLiteral("T8 %1")
                  .arg(Config::write_unlock_word_6172(), 4, 16, QLatin1Char('0'))
                  .toUpper());
    EXPECT_TRUE(programmed.contains(QStringLiteral("T7 0000")));
    // The set point is stored in hundredths, 7.5 as 750, while the negative band goes unscaled
    // into a signed long word.
    EXPECT_EQ(sim.word(21), 750);
    EXPECT_EQ(sim.longWord(32), -1500);
    EXPECT_EQ(sim.longWord(76), v6172::pack_range(4000, 20000));
    EXPECT_EQ(sim.word(89), 20);
    for (const SimFrame& f : sim.frames())
        EXPECT_TRUE(f.valid);
}

} // namespace
