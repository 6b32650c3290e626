/*
 * Types into fields of three isolating amplifier windows and reads the simulated device's log to
 * see what went out. A refused entry must show a box and let Alt+P send no frame; an accepted one
 * is rewritten in the field's own format without a box.
 */
#include "instruments/isolating/frm_6203spezial.h"
#include "instruments/isolating/frm_7537spezial.h"
#include "instruments/isolating/frm_7537tabelle.h"
#include "support/curve_grid.h"
#include "support/isolating_fixture.h"
#include "support/keys.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

// What was typed is what is sent, in the isolating amplifiers' windows.

namespace {

class TypedRanges : public IsolatingWindowTest {};

TEST_F(TypedRanges, AnInputEndThatIsNoNumberProgramsNoRange) {
    auto w = open<Frm_7537Spezial>();
    QLineEdit* end = find_child<QLineEdit>(w.get(), "Txt_WertOE");
    // Emptied after the window is open, so that frames() holds only what the typing and Alt+P
    // cause.
    sim.clearLog();
    boxes.answer(PromptAnswer::Ok);
    type_into(end, "abc");
    alt(Qt::Key_P);
    EXPECT_EQ(boxes.shown().size(), 1);
    EXPECT_TRUE(sim.frames().isEmpty()) << sim.commands().join(", ").toStdString();
    EXPECT_EQ(end->text(), "0.000") << "the field shows what the check left";
}

TEST_F(TypedRanges, AnOutputCellThatIsNoNumberProgramsNoTable) {
    auto w = open<Frm_7537Tabelle>();
    sim.clearLog();
    // The number of boxes is left open here: unscripted ones are dismissed and only their presence
    // is asserted.
    boxes.dismissUnscripted();
    type_into(cell(w.get(), "Txt_A", 3), "abc");
    alt(Qt::Key_P);
    EXPECT_FALSE(boxes.shown().isEmpty());
    EXPECT_TRUE(sim.frames().isEmpty()) << sim.commands().join(", ").toStdString();
}

TEST_F(TypedRanges, TheOlderSpecialRangeTakesADecimalComma) {
    for (const char* typed : {"0,5", "0.5"}) {
        SCOPED_TRACE(typed);
        auto w = open<Frm_6203Spezial>();
        QLineEdit* end = find_child<QLineEdit>(w.get(), "Txt_WertOE");
        enter_text(end, QString::fromUtf8(typed));
        EXPECT_EQ(end->text(), "0.500");
        EXPECT_TRUE(boxes.shown().isEmpty());
    }
}

} // namespace
