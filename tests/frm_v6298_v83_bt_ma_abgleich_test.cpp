/*
 * Checks the calibration of a current source and of three voltage outputs on a two-wire line,
 * first as plain arithmetic and then through the window. Fixed codes are driven, the technician
 * types what the meter shows, and the measuring buttons compute corrected codes, send them and
 * display them. Readings are judged before anything is sent, so a refused one leaves the command
 * log empty and the earlier display in place. A highlight colour leads from one control to the
 * next, and the tests follow it alongside the commands. The windows keep their fields between
 * cases, which makes the order of some table rows matter.
 */
#include "common/back_color.h"
#include "common/shared.h"
#include "instruments/calibration/step_highlight.h"
#include "instruments/custom/frm_v6298_v83_bt_ma_abgleich.h"
#include "instruments/custom/v6298_model.h"
#include "support/calibration_fixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// The using-directive below stays in this file's own namespace, so that it
// makes no name ambiguous in the test files compiled together with this one.
namespace frm_v6298_v83_bt_ma_abgleich_tests {
namespace {

using namespace v6298;

// The readings belong to the codes 2500 and 55000, and a line through them gives the codes for
// exactly 4 and 20 mA. For 4.1 and 19.9 the slope is 52500 / 15.8 = 3322.8 codes per mA, so the
// results are 2500 - 332 = 2168 and 55000 + 332 = 55332. A reading may pass its own tolerance and
// still fail later: 5.5 with 21.5 puts the 4 mA code at about -2422.
TEST(V6298Codes, CurrentCodesAndTheReadingsTheyRefuse) {
    using O = CurrentCodes::Outcome;
    const struct {
        double r4;
        double r20;
        O outcome;
        qint32 code4;
        qint32 code20;
    } cases[] = {
        {4.0, 20.0, O::Codes, 2500, 55000}, {4.1, 19.9, O::Codes, 2168, 55332},
        {3.9, 20.2, O::Codes, 2822, 54356}, {5.5, 18.0, O::OutOfRange, 0, 0},
        {3.4, 20.0, O::Refused4mA, 0, 0},   {0, 20.0, O::Refused4mA, 0, 0},
        {4.0, 17.9, O::Refused20mA, 0, 0},  {4.0, 21.6, O::Refused20mA, 0, 0},
        {5.5, 21.5, O::OutOfRange, 0, 0},   {4.0, 21.5, O::Codes, 2500, 50500},
    };
    for (const auto& c : cases) {
        const CurrentCodes got = current_codes(c.r4, c.r20);
        EXPECT_EQ(got.outcome, c.outcome) << c.r4 << "/" << c.r20;
        // The codes are compared only for the outcome that carries them; the zeros in the other
        // rows are fillers.
        if (c.outcome == O::Codes) {
            EXPECT_EQ(got.code4, c.code4) << c.r4 << "/" << c.r20;
            EXPECT_EQ(got.code20, c.code20) << c.r4 << "/" << c.r20;
        }
    }
}

// The lower and upper half have slopes of their own. For -480, 10 and 520 the expected codes fit
// 13500 codes per half: 13500 / 490 = 27.55 per mV gives 46000 + 20 * 27.55 = 46551 and 32000 + 10
// * 27.55 = 32276, while 13500 / 510 = 26.47 gives 19000 + 20 * 26.47 = 19529.
TEST(V6298Codes, VoltageCodesFromThreeReadings) {
    const struct {
        double m500;
        double zero;
        double p500;
        std::array<qint32, 3> codes;
        std::array<const char*, 3> hex;
    } cases[] = {
        {-500, 0, 500, {46000, 32000, 19000}, {"B3B0", "7D00", "4A38"}},
        {-480, 10, 520, {46551, 32276, 19529}, {"B5D7", "7E14", "4C49"}},
    };
    for (const auto& c : cases) {
        const VoltageCodes got = voltage_codes({c.m500, c.zero, c.p500});
        ASSERT_EQ(got.outcome, VoltageCodes::Outcome::Codes) << c.m500;
        EXPECT_EQ(got.codes, c.codes) << c.m500;
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(hex_text(got.codes[i]), QString::fromLatin1(c.hex[i])) << c.m500;
    }
    EXPECT_EQ(hex_text(10), QStringLiteral("A")) << "no leading zeros";
    // An absent reading is passed as nullopt, since 0 mV is a valid measurement and could not
    // stand for "not measured".
    EXPECT_EQ(voltage_codes({-500, std::nullopt, 500}).outcome,
              VoltageCodes::Outcome::MissingReading);
    // The first two readings coincide, so the lower half has no slope, although the third reading
    // differs from both.
    EXPECT_EQ(voltage_codes({0, 0, 500}).outcome, VoltageCodes::Outcome::NoSlope);
}

// The current source and the Z-Pod on their two-wire line.
class V6298Window : public CalibrationWindowTest {
protected:
    using Window = std::unique_ptr<Frm_V6298_V83_BT_mA_Abgleich>;

    void SetUp() override {
        // The base fixture is set up first, because the two-wire setting is applied on top of it.
        CalibrationWindowTest::SetUp();
        useTwoWire();
    }
    // The qualified name is needed: inside this class a plain "opened" finds this function, which
    // hides the fixture's template of the same name.
    Window opened() { return CalibrationWindowTest::opened<Frm_V6298_V83_BT_mA_Abgleich>(); }
    static QString text(const Window& w, const char* name) { return box(w.get(), name)->text(); }
    static QString label(const Window& w, const char* name) {
        return find_child<QLabel>(w.get(), QString::fromUtf8(name))->text();
    }
    static bool marked(QWidget* w) { return back_color(w) == StepHighlight::kColor; }
};

TEST_F(V6298Window, LoadOpensTheLineAndShowsTheHints) {
    shared().link.g_two_wire_mode = false;
    port.setSettings(QStringLiteral("9600,N,8,1"));
    Window w = opened();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("V83-BT Stromquellenabgleich"));
    EXPECT_EQ(port.settings(), QStringLiteral("19200,N,8,1"));
    EXPECT_TRUE(shared().link.g_two_wire_mode);
    EXPECT_EQ(text(w, "Txt_20mAWert"), QStringLiteral("max. 56000"));
    EXPECT_EQ(text(w, "Txt_4mAWert"), QStringLiteral("min. 1000"));

    // Without a port the line settings must stay untouched, yet the two-wire flag is still set and
    // the hints still appear.
    shared().link.g_no_port = true;
    shared().link.g_two_wire_mode = false;
    port.setSettings(QStringLiteral("9600,N,8,1"));
    Window offline = opened();
    EXPECT_EQ(port.settings(), QStringLiteral("9600,N,8,1"));
    EXPECT_TRUE(shared().link.g_two_wire_mode);
    EXPECT_EQ(text(offline, "Txt_4mAWert"), QStringLiteral("min. 1000"));
}

TEST_F(V6298Window, ACurrentRunSendsItsCodesInOrder) {
    const struct {
        const char* r20;
        const char* r4;
        qint32 code4;
        qint32 code20;
    } runs[] = {{"20.000", "4.000", 2500, 55000},
                {"19.9", "4.1", 2168, 55332},
                {"20.2", "3.9", 2822, 54356},
                {"21.5", "4.0", 2500, 50500}};
    Window w = opened();
    // One window serves all runs, so a run also shows that the fields and codes of the previous
    // one do not leak into it.
    for (const auto& r : runs) {
        click(w.get(), "But_20mA");
        // D6D8 is 55000; the 4 mA step below sends 09C4, which is 2500. These are the two code
        // points that the calculation starts from.
        EXPECT_EQ(sim.commands(), (QStringList{unlock(), "A3 D6D8"}));
        EXPECT_EQ(text(w, "Txt_20mA"), QStringLiteral("20."));
        EXPECT_TRUE(marked(box(w.get(), "Txt_20mA")));
        enter_text(w.get(), "Txt_20mA", r.r20);
        EXPECT_TRUE(marked(button(w.get(), "But_4mA")));
        sim.clearLog();
        click(w.get(), "But_4mA");
        EXPECT_EQ(sim.commands(), (QStringList{unlock(), "A2 09C4"}));
        EXPECT_EQ(text(w, "Txt_4mA"), QStringLiteral("4."));
        enter_text(w.get(), "Txt_4mA", r.r4);
        sim.clearLog();
        click(w.get(), "But_Messen");
        // The corrected codes go out lower one first, the reverse of the measuring order, and T7
        // follows only after both.
        EXPECT_EQ(sim.commands(),
                  (QStringList{unlock(), logged("A2", r.code4), logged("A3", r.code20), "T7 0000"}))
            << r.r4;
        EXPECT_EQ(text(w, "Txt_4mAWert"), QString::number(r.code4));
        EXPECT_EQ(text(w, "Txt_20mAWert"), QString::number(r.code20));
        EXPECT_TRUE(marked(button(w.get(), "But_20mA")));
        sim.clearLog();
    }
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(V6298Window, ReadingsOutsideTheToleranceSendNothing) {
    Window w = opened();
    const struct {
        const char* r20; // nullptr: never left
        const char* r4;
        const char* title;
    } cases[] = {
        {"20", nullptr, "Fehler Wert 4mA"},     {"20", "3.4", "Fehler Wert 4mA"},
        {"17.9", "4", "Fehler Wert 20mA"},      {"21.6", "4", "Fehler Wert 20mA"},
        {"18.0", "5.5", "Fehler Ausgangscode"}, // -3800, never its wrap 0xF128
        {"20", "5.5", "Fehler Ausgangscode"},   // 5.5 mA passes the check
    };
    // The row without a 4 mA reading has to come first: the window is reused, and any later row
    // would find the reading of the row before it.
    for (const auto& c : cases) {
        enter_text(w.get(), "Txt_20mA", c.r20);
        if (c.r4)
            enter_text(w.get(), "Txt_4mA", c.r4);
        sim.clearLog();
        boxes.answer(PromptAnswer::Ok);
        click(w.get(), "But_Messen");
        EXPECT_EQ(boxes.shown().last().title, QString::fromUtf8(c.title)) << c.r20;
        // Not even the unlock may appear, which shows that the readings are judged before the line
        // is used.
        EXPECT_TRUE(sim.commands().isEmpty()) << c.r20;
    }
    EXPECT_EQ(text(w, "Txt_4mAWert"), QStringLiteral("min. 1000"));
}

TEST_F(V6298Window, VoltageChecksAndCodes) {
    Window w = opened();
    click(w.get(), "But_Minus500mV");
    EXPECT_EQ(sim.commands(), (QStringList{unlock(), "A6 B3B0"}));
    EXPECT_EQ(text(w, "Txt_m500mV"), QStringLiteral("-4"));
    EXPECT_EQ(focused(), QStringLiteral("Txt_m500mV"));
    boxes.answer(PromptAnswer::Ok);
    enter_text(w.get(), "Txt_m500mV", "-800");
    EXPECT_EQ(boxes.shown().last().text,
              QStringLiteral("Der Wert ist zu klein, er wird angepasst"));
    // -800 lies below the lower limit of -700 and is pulled up to it; the corrected value then
    // counts as a reading, so the highlight moves on.
    EXPECT_EQ(text(w, "Txt_m500mV"), QStringLiteral("-700"));
    EXPECT_TRUE(marked(button(w.get(), "But_0mV")));

    click(w.get(), "But_0mV");
    EXPECT_TRUE(marked(button(w.get(), "But_0mV"))) << "a voltage button stays cyan";
    box(w.get(), "Txt_0mV")->setFocus();
    type_into(box(w.get(), "Txt_0mV"), QStringLiteral("abc"));
    // The box appears when the field is left, not while typing, so the answer is queued between
    // the two.
    boxes.answer(PromptAnswer::Ok);
    leave(box(w.get(), "Txt_0mV"));
    EXPECT_EQ(boxes.shown().last().text,
              QStringLiteral("Es sind nur Werte zwischen -50.0 und 50.0 möglich!"));
    EXPECT_EQ(text(w, "Txt_0mV"), QStringLiteral("abc")) << "no made-up reading is shown";
    EXPECT_FALSE(marked(button(w.get(), "But_500mVplus"))) << "a text leads nowhere";

    // A reading never measured computes nothing.
    enter_text(w.get(), "Txt_p500mV", "300");
    EXPECT_TRUE(marked(button(w.get(), "But_MessenmV")));
    sim.clearLog();
    boxes.answer(PromptAnswer::Ok);
    // The 0 mV field still holds a text here, so one of the three readings is missing although the
    // other two are usable.
    click(w.get(), "But_MessenmV");
    EXPECT_TRUE(sim.commands().isEmpty());

    enter_text(w.get(), "Txt_m500mV", "-480");
    enter_text(w.get(), "Txt_0mV", "10");
    enter_text(w.get(), "Txt_p500mV", "520");
    sim.clearLog();
    click(w.get(), "But_MessenmV");
    // Here the list starts directly with the first code, whereas the current calculation sends an
    // unlock ahead of its codes.
    EXPECT_EQ(sim.commands(), (QStringList{"A6 B5D7", "A7 7E14", "A8 4C49", "T7 0000"}));
    // The labels show the same codes that were sent, in decimal and in hex: 46551 is B5D7.
    EXPECT_EQ(label(w, "Lab_m500Dig"), QStringLiteral("46551"));
    EXPECT_EQ(label(w, "Lab_nullHex"), QStringLiteral("7E14"));
    EXPECT_EQ(label(w, "Lab_p500Hex"), QStringLiteral("4C49"));
}

TEST_F(V6298Window, SetPwmBringsTheValueIntoItsRange) {
    Window w = opened();
    // Values outside 16 bits are held at the limit and not wrapped: 70000 would wrap to 1170 hex
    // and -5 to FFFB. 65534 shows that a value just inside the range goes out unchanged.
    for (const auto& [typed, sent] : {std::pair{"70000", "A9 FFFF"}, std::pair{"-5", "A9 0000"},
                                      std::pair{"65534", "A9 FFFE"}}) {
        box(w.get(), "Txt_SetPWM")->setText(QString::fromUtf8(typed));
        sim.clearLog();
        click(w.get(), "But_SetPWM");
        EXPECT_EQ(sim.commands(), (QStringList{unlock(), QString::fromUtf8(sent)})) << typed;
    }
    box(w.get(), "Txt_SetPWM")->setText(QStringLiteral("viel"));
    sim.clearLog();
    // A text that is no number is refused with a message instead of being taken as 0, which would
    // be a valid value to send.
    boxes.answer(PromptAnswer::Ok);
    click(w.get(), "But_SetPWM");
    EXPECT_EQ(boxes.shown().last().title, QStringLiteral("Falscheingabe"));
    EXPECT_TRUE(sim.commands().isEmpty());
}

} // namespace
} // namespace frm_v6298_v83_bt_ma_abgleich_tests
