#include "common/shared.h"
#include "instruments/custom/frm_rqxinterface.h"
#include "instruments/custom/frm_v6298_v83_bt_ma_abgleich.h"
#include "instruments/loadcell/frm_5653init.h"
#include "instruments/modules/frm_5583_rs485initialisieren.h"
#include "support/calibration_fixture.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

// What was typed is what is sent, in the module calibrations: a reading the
// check refused is no reading, one Enter is one step, and an emptied field
// follows its rule as letters do.

namespace {

class TypedModules : public CalibrationWindowTest {
protected:
    static void press(QWidget* target, int key) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(target, &event);
    }
    static void release(QWidget* target, int key) {
        QKeyEvent event(QEvent::KeyRelease, key, Qt::NoModifier);
        QApplication::sendEvent(target, &event);
    }
    static QWidget* focus(QWidget* w) {
        return QApplication::focusWidget() ? QApplication::focusWidget() : w;
    }
};

TEST_F(TypedModules, TheRqxStepWaitsForAReadingItsCheckAccepted) {
    auto w = open<Frm_RQXinterface>();
    QTest::keyClick(focus(w.get()), Qt::Key_Return);
    ASSERT_EQ(w->calibration_step(), 2);
    type_into(box(w.get(), "Txt_MinID"), "abc");
    sim.clearLog();
    boxes.answer(PromptAnswer::Ok);
    // The Enter that the box takes: its release arrives at the window.
    press(focus(w.get()), Qt::Key_Return);
    release(focus(w.get()), Qt::Key_Return);
    EXPECT_EQ(boxes.texts(), QStringList{"Es sind nur Werte zwischen 0.00 und 20.00 möglich!"});
    EXPECT_TRUE(sim.commands().isEmpty()) << sim.commands().join(", ").toStdString();
    EXPECT_EQ(w->calibration_step(), 2);
    EXPECT_EQ(box(w.get(), "Txt_MinID")->text(), "5.0000");
    // A release alone is no step.
    release(focus(w.get()), Qt::Key_Return);
    EXPECT_TRUE(sim.commands().isEmpty());

    // The next Enter acts on what the field shows: one step.
    press(focus(w.get()), Qt::Key_Return);
    release(focus(w.get()), Qt::Key_Return);
    EXPECT_EQ(sim.commands(), QStringList{"xC 0DAC"});
    EXPECT_EQ(w->calibration_step(), 3);
    // A held Enter is one step too.
    sim.clearLog();
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(), true);
    QApplication::sendEvent(focus(w.get()), &repeat);
    EXPECT_TRUE(sim.commands().isEmpty());
    EXPECT_EQ(w->calibration_step(), 3);
}

TEST_F(TypedModules, ALoadCellReadingThatIsNoNumberStaysAsTypedAndIsNamed) {
    useTwoWire();
    for (const auto variant : {Frm_5653Init::Variant::V8_22Bit, Frm_5653Init::Variant::V5}) {
        auto w = std::make_unique<Frm_5653Init>(nullptr, variant);
        activate(w.get());
        enter_text(w.get(), "Txt_20mA", "20.2");
        boxes.clear();
        boxes.answer(PromptAnswer::Ok);
        enter_text(w.get(), "Txt_4mA", "abc");
        EXPECT_EQ(boxes.texts(), QStringList{"Es sind nur Werte zwischen 0.00 und 20.00 möglich!"});
        EXPECT_EQ(box(w.get(), "Txt_4mA")->text(), "abc") << "no made-up reading is shown";
        // "Messen" says again that it is no number, not that it is out of
        // tolerance.
        sim.clearLog();
        boxes.answer(PromptAnswer::Ok);
        click(w.get(), "But_Messen");
        EXPECT_EQ(boxes.shown().last().title, "Falscheingabe");
        EXPECT_TRUE(sim.commands().isEmpty());
    }
}

TEST_F(TypedModules, ACurrentSourceReadingThatIsNoNumberStaysAsTyped) {
    useTwoWire();
    auto w = opened<Frm_V6298_V83_BT_mA_Abgleich>();
    enter_text(w.get(), "Txt_20mA", "20");
    boxes.answer(PromptAnswer::Ok);
    enter_text(w.get(), "Txt_4mA", "abc");
    EXPECT_EQ(box(w.get(), "Txt_4mA")->text(), "abc");
    sim.clearLog();
    boxes.answer(PromptAnswer::Ok);
    click(w.get(), "But_Messen");
    EXPECT_EQ(boxes.shown().last().title, "Falscheingabe");
    EXPECT_TRUE(sim.commands().isEmpty());

    // A voltage reading too: "Messen" names the missing one.
    boxes.answer(PromptAnswer::Ok);
    enter_text(w.get(), "Txt_0mV", "abc");
    EXPECT_EQ(box(w.get(), "Txt_0mV")->text(), "abc");
}

TEST_F(TypedModules, AnEmptiedNtcPointFollowsItsRuleAsLettersDo) {
    useTwoWire();
    auto w = opened<Frm_5583_RS485Initialisieren>();
    QLineEdit* ntc = box(w.get(), "Txt_Ntc_100");
    for (const char* typed : {"", "abc"}) {
        SCOPED_TRACE(typed);
        type_into(ntc, "5"); // an edit, then what is left of it
        type_into(ntc, QString::fromUtf8(typed));
        sim.clearLog();
        leave(ntc);
        EXPECT_EQ(ntc->text(), "6050");
        EXPECT_EQ(sim.commands(), QStringList{"A1 17A2"});
        EXPECT_TRUE(boxes.shown().isEmpty());
    }
}

} // namespace
