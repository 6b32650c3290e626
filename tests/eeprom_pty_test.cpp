/*
 * Writes one word and then reads the range around it through the tool's own window, so the value
 * has to travel to the instrument and back. What the list shows, what the simulator holds and how
 * the port is left are then compared.
 */
#include "app/frm_kundenspezifisch.h"
#include "common/shared.h"
#include "support/pty_link_fixture.h"
#include "support/widgets.h"

#include <QAction>
#include <QDialog>
#include <QLineEdit>
#include <QTreeWidget>

namespace {

// The EEPROM tool from its service-menu entry, over the production serial
// port and a real terminal device with the simulated instrument behind it.
class EepromPty : public PtyLinkFixture {
protected:
    void SetUp() override {
        PtyLinkFixture::SetUp();
        connect_line(1);
        link().timing().reply_ms = 100;
        use_production_windows();
    }
};

TEST_F(EepromPty, WritesAndReadsARangeAt19200) {
    // Each word holds its own address, so the untouched neighbours 19 and 21 show that only word
    // 20 was written.
    for (int a = 19; a <= 21; ++a)
        sim.setWord(a, a);
    QList<QStringList> rows;
    // Set before the menu entry is triggered, because these steps run when the window opens; the
    // rows are copied out for the checks that follow.
    host.onShow(QStringLiteral("Frm_EepromManipulation"), [&](QDialog* d) {
        activate(d);
        click(d, "Opt_19200");
        enter_text(d, "Txt_Adresse", "20");
        enter_text(d, "Txt_Wert", "-2");
        click(d, "But_Schreiben");
        enter_text(d, "Txt_Start_Adress", "19");
        enter_text(d, "Txt_End_Adress", "21");
        click(d, "But_Ber_Lesen");
        auto* list = find_child<QTreeWidget>(d, "ListView1");
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            rows << QStringList{list->topLevelItem(i)->text(0), list->topLevelItem(i)->text(1)};
    });
    Frm_Kundenspezifisch menu(nullptr);
    trigger(&menu, QStringLiteral("mnu_EepromManipulation"));

    EXPECT_EQ(host.opened(), QStringList{QStringLiteral("Frm_EepromManipulation")});
    EXPECT_EQ(rows, (QList<QStringList>{{"19", "19"}, {"20", "-2"}, {"21", "21"}}));
    EXPECT_EQ(sim.word(20), -2);
    EXPECT_TRUE(port.isOpen());
    EXPECT_EQ(port.settings(), QStringLiteral("19200,N,8,1"));
    EXPECT_TRUE(boxes.shown().isEmpty());
}

} // namespace
