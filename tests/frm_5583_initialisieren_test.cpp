/*
 * Checks the calibration windows of a sensor module with a simulated module on the line: which
 * commands a step sends, how readings are checked and where the operator is led next. A point step
 * unlocks the module, drives a code and gets a box ready for the measured value. Messen then turns
 * the readings into corrected codes and sends them, followed by T7. Guidance shows as keyboard
 * focus and as a cyan background. Codes travel as four hex digits, so a result that does not fit
 * must be refused before anything is sent.
 */
#include "common/back_color.h"
#include "common/shared.h"
#include "instruments/calibration/step_highlight.h"
#include "instruments/modules/frm_5583_initialisieren.h"
#include "instruments/modules/frm_5583_mv_initialisieren.h"
#include "support/calibration_fixture.h"

#include <QLabel>
#include <QTimer>

namespace {

using Variant = Frm_5583_Initialisieren::Variant;

// The V5583 calibrations of the mV, mA and pH outputs on a two-wire line to
// the simulated module.
class SensorModule : public CalibrationWindowTest {
protected:
    void SetUp() override {
        CalibrationWindowTest::SetUp();
        useTwoWire();
    }
    using CalibrationWindowTest::opened;
    // This overload hands the variant to the constructor. Without the using declaration above it
    // would hide the inherited opened<W>(), which the mV tests call. Clearing the log last leaves
    // the tests with the traffic of their own clicks.
    std::unique_ptr<Frm_5583_Initialisieren> opened(Variant v) {
        auto w = std::make_unique<Frm_5583_Initialisieren>(nullptr, v);
        activate(w.get());
        sim.clearLog();
        return w;
    }
    static QString label(QWidget* w, const char* name) {
        return find_child<QLabel>(w, QString::fromUtf8(name))->text();
    }
    static bool cyan(QWidget* w, const char* name) {
        return back_color(find_child<QWidget>(w, QString::fromUtf8(name))) == StepHighlight::kColor;
    }
    static QStringList titles(const ScriptedPrompts& b) {
        QStringList out;
        for (const ShownBox& s : b.shown())
            out << s.title;
        return out;
    }
};

TEST_F(SensorModule, LoadOpensTheLineTwoWireAt19200) {
    // Starting from false makes sure that the true below comes from the window's load and not from
    // SetUp.
    shared().link.g_two_wire_mode = false;
    auto w = open<Frm_5583_mV_Initialisieren>();
    EXPECT_TRUE(shared().link.g_two_wire_mode);
    EXPECT_EQ(port.settings(), QStringLiteral("19200,N,8,1"));
    EXPECT_TRUE(option(w.get(), "Opt_Mod01")->isChecked());
    EXPECT_FALSE(option(w.get(), "Opt_Mod00")->isChecked());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("V5583 1Wire_mV Initialisieren"));
}

TEST_F(SensorModule, MillivoltPointStepDrivesTheNominalCodeOfTheModel) {
    auto w = opened<Frm_5583_mV_Initialisieren>();
    click(w.get(), "But_500mVminus");
    // 01F4 is 500, the code of the lower point while Opt_Mod01 is checked, as it is after the
    // load.
    EXPECT_EQ(sim.commands(), (QStringList{unlock(), "A6 01F4"}));
    EXPECT_EQ(box(w.get(), "Txt_m500mV")->text(), QStringLiteral("-4"));
    EXPECT_EQ(focused(), QStringLiteral("Txt_m500mV"));
    EXPECT_TRUE(cyan(w.get(), "Txt_m500mV"));
    enter_text(w.get(), "Txt_m500mV", "-497");
    click(w.get(), "Opt_Mod00");
    sim.clearLog();
    click(w.get(), "But_500mVplus");
    // 0F3C is 3900, the code of the upper point with Opt_Mod00 checked. The highlight must have
    // left the box of the earlier step.
    EXPECT_EQ(sim.commands(), (QStringList{unlock(), "A8 0F3C"}));
    EXPECT_FALSE(cyan(w.get(), "Txt_m500mV"));
}

TEST_F(SensorModule, MillivoltMessenSendsTheThreeCodesWithoutUnlock) {
    auto w = opened<Frm_5583_mV_Initialisieren>();
    click(w.get(), "Opt_Mod00");
    enter_text(w.get(), "Txt_m500mV", "-498.0");
    EXPECT_EQ(focused(), QStringLiteral("But_0mV"));
    enter_text(w.get(), "Txt_0mV", "1.0");
    enter_text(w.get(), "Txt_p500mV", "502.0");
    EXPECT_TRUE(cyan(w.get(), "But_Messen"));
    sim.clearLog();
    click(w.get(), "But_Messen");
    // The readings span 502 - (-498) = 1000 mV and the outer codes lie 3650 apart, so one mV is
    // 3.65 codes. The upper point was driven with 3900 and read 2 mV too high: 3900 - 7.3 =
    // 3892.7, sent as 3893, which is 0F35. The list holds no unlock, so an added one would fail
    // here.
    EXPECT_EQ(sim.commands(), (QStringList{"A6 00F3", "A7 0817", "A8 0F35", "T7 0000"}));
    EXPECT_EQ(label(w.get(), "Lab_m500Dig"), QStringLiteral("243"));
    EXPECT_EQ(label(w.get(), "Lab_p500Dig"), QStringLiteral("3893"));
}

TEST_F(SensorModule, MillivoltMessenRefusesCodesThatWouldWrap) {
    auto w = opened<Frm_5583_mV_Initialisieren>();
    click(w.get(), "Opt_Mod00");
    // Each reading passes its own check, but together they give a code below zero. The span is
    // again 1000 mV at 3.65 codes per mV, and -420 is 80 mV too high, which takes 292 off a
    // nominal code of about 250. As four hex digits the negative result would turn into a large
    // positive code.
    enter_text(w.get(), "Txt_m500mV", "-420");
    enter_text(w.get(), "Txt_0mV", "-50");
    enter_text(w.get(), "Txt_p500mV", "580");
    sim.clearLog();
    boxes.answer(PromptAnswer::Ok);
    click(w.get(), "But_Messen");
    EXPECT_TRUE(sim.commands().isEmpty());
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_TRUE(boxes.shown().at(0).text.contains(QStringLiteral("65535")));
    // Without readings there is no span: refused as well.
    auto fresh = opened<Frm_5583_mV_Initialisieren>();
    boxes.answer(PromptAnswer::Ok);
    click(fresh.get(), "But_Messen");
    EXPECT_TRUE(sim.commands().isEmpty());
    EXPECT_EQ(boxes.shown().size(), 2);
}

TEST_F(SensorModule, MillivoltReadingChecks) {
    auto w = opened<Frm_5583_mV_Initialisieren>();
    boxes.answer(PromptAnswer::Ok);
    enter_text(w.get(), "Txt_0mV", "abc");
    EXPECT_EQ(box(w.get(), "Txt_0mV")->text(), QStringLiteral("0"));
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown().at(0).text,
              QStringLiteral("Es sind nur Werte zwischen -50.0 und 50.0 möglich!"));
    EXPECT_EQ(boxes.shown().at(0).title, QStringLiteral("Falscheingabe"));
    // A text that is no number is replaced by 0, but nobody measured that 0, so the guidance must
    // not move on to the next step.
    EXPECT_NE(focused(), QStringLiteral("But_500mVplus"));
    EXPECT_FALSE(cyan(w.get(), "But_500mVplus"));
    boxes.answer(PromptAnswer::Ok);
    enter_text(w.get(), "Txt_m500mV", "-600");
    // A number out of range is pulled to the nearest limit instead, with a message of its own.
    EXPECT_EQ(box(w.get(), "Txt_m500mV")->text(), QStringLiteral("-580"));
    EXPECT_EQ(boxes.shown().at(1).text, QStringLiteral("Der Wert ist zu klein, er wird angepasst"));
    enter_text(w.get(), "Txt_p500mV", "420");
    // 420 is accepted without a message, hence still two boxes.
    EXPECT_EQ(boxes.shown().size(), 2);
    EXPECT_EQ(focused(), QStringLiteral("But_Messen"));
}

TEST_F(SensorModule, MillivoltReadBackIsBounded) {
    auto w = opened<Frm_5583_mV_Initialisieren>();
    // One word above the upper bound, one below the lower and one between them. The labels show
    // 8192 and -1 for the first two, so a bad word stays recognisable without its full value.
    sim.setWord(2, 9000);
    sim.setWord(3, -5);
    sim.setWord(4, 4000);
    click(w.get(), "But_Read");
    EXPECT_EQ(label(w.get(), "Lab_m500Dig"), QStringLiteral("8192"));
    EXPECT_EQ(label(w.get(), "Lab_nullDig"), QStringLiteral("-1"));
    EXPECT_EQ(label(w.get(), "Lab_p500Dig"), QStringLiteral("4000"));
    EXPECT_EQ(sim.commands(), reads({2, 3, 4}));
}

TEST_F(SensorModule, SetPwmIsBoundedAndRefusesAText) {
    auto w = opened<Frm_5583_mV_Initialisieren>();
    const struct {
        const char* typed;
        const char* sent;
    } cases[] = {{"9000", "A9 2000"}, {"-3", "A9 0000"}, {"8191", "A9 1FFF"}, {"12.5", "A9 000C"}};
    // 9000 is cut to 8192, which is 2000 in hex, and -3 to 0. 12.5 goes out as 12, 000C; rounding
    // up would give 000D.
    for (const auto& c : cases) {
        sim.clearLog();
        enter_text(w.get(), "Txt_SetPWM", QString::fromUtf8(c.typed));
        click(w.get(), "But_SetPWM");
        EXPECT_EQ(sim.commands(), (QStringList{unlock(), QString::fromUtf8(c.sent)})) << c.typed;
    }
    // 1e12 is a number, yet it is refused like a text and not cut to 8192 as 9000 is. A refusal
    // sends nothing, not even the unlock.
    for (const char* typed : {"abc", "", "1e12"}) {
        sim.clearLog();
        boxes.answer(PromptAnswer::Ok);
        enter_text(w.get(), "Txt_SetPWM", QString::fromUtf8(typed));
        click(w.get(), "But_SetPWM");
        EXPECT_TRUE(sim.commands().isEmpty()) << typed;
    }
    EXPECT_EQ(boxes.shown().size(), 3);
}

TEST_F(SensorModule, MilliampMessenSendsTheCorrectedCodes) {
    // The first case fits nominal codes of 250 and 3450, 3200 apart. The readings span 19.9 - 4.1
    // = 15.8 mA, so one mA is about 202.5 codes. 4.1 is 0.1 too high: 250 - 20.25 gives 230, or
    // 00E6. 19.9 is 0.1 too low: 3450 + 20.25 gives 3470, or 0D8E.
    const struct {
        Variant v;
        const char* r20;
        const char* r4;
        QStringList sent;
    } cases[] = {
        {Variant::AnalogMilliamp, "19.9", "4.1", {"A2 00E6", "A3 0D8E", "T7 0000"}},
        {Variant::OneWireMilliamp, "20.3", "3.9", {"A2 010E", "A3 0D3F", "T7 0000"}},
    };
    for (const auto& c : cases) {
        auto w = opened(c.v);
        enter_text(w.get(), "Txt_20mA", QString::fromUtf8(c.r20));
        enter_text(w.get(), "Txt_4mA", QString::fromUtf8(c.r4));
        sim.clearLog();
        click(w.get(), "But_Messen");
        EXPECT_EQ(sim.commands(), c.sent);
        // The guidance returns to the first point so that the corrected output can be measured
        // again.
        EXPECT_TRUE(cyan(w.get(), "But_20mA"));
        EXPECT_EQ(focused(), QStringLiteral("But_20mA"));
    }
}

TEST_F(SensorModule, MilliampMessenRefusesReadingsOutOfTolerance) {
    auto w = opened(Variant::AnalogMilliamp);
    boxes.answer(PromptAnswer::Ok);
    // With both boxes empty the 4 mA check speaks first and ends the step, so one message is
    // enough.
    click(w.get(), "But_Messen");
    boxes.answer(PromptAnswer::Ok);
    enter_text(w.get(), "Txt_20mA", "abc"); // 4.5
    enter_text(w.get(), "Txt_4mA", "4.0");
    boxes.answer(PromptAnswer::Ok);
    // The 4 mA reading is now good, so the check gets as far as the value 4.5 that replaced the
    // text in the 20 mA box.
    click(w.get(), "But_Messen");
    enter_text(w.get(), "Txt_20mA", "18.0");
    enter_text(w.get(), "Txt_4mA", "5.5");
    // 18.0 and 5.5 get past both tolerance checks, but 12.5 mA for 3200 codes makes 256 codes per
    // mA, and 250 - 1.5 * 256 = -134.
    boxes.answer(PromptAnswer::Ok);
    click(w.get(), "But_Messen"); // -134 would wrap
    EXPECT_EQ(titles(boxes),
              (QStringList{"Fehler Wert 4mA", "Falscheingabe", "Fehler Wert 20mA", "Messen"}));
    EXPECT_TRUE(sim.commands().isEmpty());
}

TEST_F(SensorModule, CaptureShowsTheWordBetweenItsBounds) {
    auto w = opened(Variant::AnalogMilliamp);
    // Values beyond both bounds: 20000 has to appear as 16384 and -3 as -1.
    sim.setWord(1, 20000);
    sim.setWord(2, -3);
    click(w.get(), "But_Emin");
    EXPECT_EQ(sim.commands(), (QStringList{unlock(), "A0 0000"} + reads({1})));
    EXPECT_EQ(box(w.get(), "Txt_Emin")->text(), QStringLiteral("16384"));
    // A bounded value still counts as a capture, so the guidance goes on to the next step.
    EXPECT_TRUE(cyan(w.get(), "But_Emitte"));
    click(w.get(), "But_Emitte");
    EXPECT_EQ(box(w.get(), "Txt_Emitte")->text(), QStringLiteral("-1"));
    EXPECT_EQ(focused(), QStringLiteral("But_Emax"));
}

// Offline nothing is captured: the box says "Demo" rather than a demo value
// that looks like a capture, and the guidance stays on the step; so it does
// after a drive, which opens no reading.
TEST_F(SensorModule, OfflineACaptureShowsDemoAndNoStepGoesOn) {
    auto w = opened(Variant::Ph);
    // Demo mode starts after the window is open, so the load itself still ran against the
    // simulator.
    shared().link.g_demo_mode = true;
    link().timing().window_pause_percent = 1;
    boxes.dismissUnscripted();
    click(w.get(), "But_Emin");
    EXPECT_EQ(box(w.get(), "Txt_Emin")->text(), QStringLiteral("Demo"));
    EXPECT_FALSE(cyan(w.get(), "But_Emitte"));
    click(w.get(), "But_p1000mV");
    EXPECT_FALSE(cyan(w.get(), "Txt_p1000mV"));
    EXPECT_TRUE(sim.commands().isEmpty());
}

TEST_F(SensorModule, OneWireMilliampHasNoCapturesAndNoNextAfter4mA) {
    auto w = opened(Variant::OneWireMilliamp);
    EXPECT_EQ(w->objectName(), QStringLiteral("Frm_5583_1W_mA_Initialisieren"));
    EXPECT_FALSE(w->findChild<QPushButton*>(QStringLiteral("But_Emin")));
    click(w.get(), "But_4mA");
    // 00FA is 250, the nominal code of the 4 mA point.
    EXPECT_EQ(sim.commands(), (QStringList{unlock(), "A2 00FA"}));
    EXPECT_EQ(box(w.get(), "Txt_4mA")->text(), QStringLiteral("4."));
    enter_text(w.get(), "Txt_4mA", "4.05");
    // An accepted reading is rewritten with three decimals.
    EXPECT_EQ(box(w.get(), "Txt_4mA")->text(), QStringLiteral("4.050"));
    for (const char* b : {"But_20mA", "But_4mA", "But_Messen"})
        EXPECT_FALSE(cyan(w.get(), b)) << b;
    EXPECT_TRUE(focused().isEmpty());
}

TEST_F(SensorModule, PhWindowCodesAndChecks) {
    auto w = opened(Variant::Ph);
    EXPECT_EQ(w->objectName(), QStringLiteral("Frm_5583_pH_pH_Initialisieren"));
    click(w.get(), "But_p1000mV");
    EXPECT_EQ(sim.commands(), (QStringList{unlock(), "A3 0EA6"}));
    EXPECT_EQ(box(w.get(), "Txt_p1000mV")->text(), QStringLiteral(" "));
    enter_text(w.get(), "Txt_p1000mV", "1010");
    EXPECT_EQ(focused(), QStringLiteral("But_m1000mV"));
    boxes.answer(PromptAnswer::Ok);
    enter_text(w.get(), "Txt_m1000mV", "abc");
    EXPECT_EQ(box(w.get(), "Txt_m1000mV")->text(), QStringLiteral("-1000"));
    EXPECT_EQ(boxes.shown().at(0).text,
              QStringLiteral("Es sind nur Werte zwischen -900 und -1100 möglich!"));
    enter_text(w.get(), "Txt_m1000mV", "-990");
    EXPECT_EQ(focused(), QStringLiteral("But_Emin"));
    sim.clearLog();
    click(w.get(), "But_Messen");
    // The readings span 1010 - (-990) = 2000 mV and the codes lie 3500 apart, so one mV is 1.75
    // codes. 0EA6 is 3750; 10 mV too high makes 3750 - 17.5 = 3732.5, which goes out as the even
    // 3732, or 0E94.
    EXPECT_EQ(sim.commands(), (QStringList{"A2 00E8", "A3 0E94", "T7 0000"}));
    EXPECT_EQ(focused(), QStringLiteral("But_p1000mV"));
}

TEST_F(SensorModule, PhMessenTestsTheMinusBandFirst) {
    auto w = opened(Variant::Ph);
    boxes.answer(PromptAnswer::Ok);
    click(w.get(), "But_Messen");
    // Both boxes are empty, yet one message appears: the first failed check ends the step, and its
    // title tells which check that was.
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown().at(0).title, QStringLiteral("Fehler Wert -1000mV"));
    EXPECT_EQ(boxes.shown().at(0).text,
              QStringLiteral("Das Feld -100mV ist ausserhalb der Toleranz. Bitte korrigieren "
                             "(-1100mV bis -900MA)"));
    EXPECT_TRUE(sim.commands().isEmpty());
}

} // namespace
