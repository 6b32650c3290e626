#include "common/shared.h"
#include "instruments/limitswitch/frm_5362.h"
#include "instruments/ph/frm_5294einstellen.h"
#include "instruments/transducer/frm_5537bereich.h"
#include "support/keys.h"
#include "support/logged_frame.h"
#include "support/settings_window_fixture.h"
#include "support/wait_until.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTest>

// What was typed is what is sent, in the settings windows: a refused or
// corrected entry ends the action that asked for its check (nothing is sent),
// a decimal comma counts as the point, and a value the user did not edit
// stays as it was set.

namespace {

// Alt+letter where the focus is, then time for a button's delayed click.

class TypedSettings : public SettingsWindowTest {};

TEST_F(TypedSettings, TheLimitDialogOfAMillivoltMeterSendsNothingAfterARefusal) {
    link().timing().reply_ms = kReplyMs; // no reply is lost here: room for a busy machine
    set_words({{1, 0x0001}, {2, 250}, {5, -300}, {6, 500}});
    auto w = open<Frm_5294Einstellen>();
    QStringList seen;
    host.onShow("Frm_Grenzwerte", [&](QDialog* d) {
        sim.clearLog();
        boxes.answer(PromptAnswer::Ok);
        type_into(find_child<QLineEdit>(d, "Txt_Gw1"), "abc");
        alt(Qt::Key_P);
        seen = sim.commands();
    });
    click(w.get(), "But_GWEinstellen");
    EXPECT_TRUE(seen.isEmpty()) << seen.join(", ").toStdString();
    EXPECT_EQ(sim.word(5), -300);
    EXPECT_EQ(boxes.shown().size(), 1);
}

TEST_F(TypedSettings, TabbingThroughALimitSwitchFieldKeepsItsValue) {
    link().timing().reply_ms = kReplyMs; // no reply is lost here: room for a busy machine
    set_words({{0, 0x5362},
               {1, 0x0010},
               {6, 0},
               {7, 10000},
               {10, 6000},
               {11, 8000},
               {12, 100},
               {13, 150}});
    auto w = open<Frm_5362>();
    QLineEdit* limit2 = find_child<QLineEdit>(w.get(), "Txt_Gw2");
    enter_text(limit2, "0.125"); // kept as 12, shown "0.1"
    ASSERT_EQ(limit2->text(), "0.1");
    for (int pass = 0; pass < 2; ++pass) {
        limit2->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        leave(limit2);
    }
    EXPECT_EQ(limit2->text(), "0.1");
    sim.clearLog();
    boxes.answer(PromptAnswer::Ok);
    click(w.get(), "But_Programm");
    EXPECT_EQ(sim.word(11), 12) << "the typed value, not the shown one checked again";
}

TEST_F(TypedSettings, ClickingIntoARangeFieldChangesNothingOfTheRange) {
    link().timing().reply_ms = kReplyMs; // no reply is lost here: room for a busy machine
    // A 0 to 1 V input (setting 1), its end shown as "1.00".
    set_words(
        {{17, 1}, {11, 0}, {12, 10000}, {13, 0}, {14, 2000}, {15, 0}, {16, 1000}, {0, 0x5537}});
    auto w = open<Frm_5537Bereich>();
    QLineEdit* end = find_child<QLineEdit>(w.get(), "Txt_WertOE");
    ASSERT_EQ(end->text(), "1.00");
    QTest::mouseClick(end, Qt::LeftButton);
    QApplication::processEvents();
    sim.clearLog();
    click(w.get(), "But_Programmieren");
    EXPECT_EQ(sim.word(17), 1) << "the 0 to 1 V input stays";
    EXPECT_EQ(sim.word(12), 10000);
    EXPECT_TRUE(boxes.shown().isEmpty());
}

} // namespace
