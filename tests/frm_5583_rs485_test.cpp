/*
 * Tests two calibration windows of a module on a two-wire line, one for small currents and one
 * that also drives a milliamp output. Point steps send a code and open a box for the reading;
 * Messen computes from the readings. The first window stores its results as words, reading each
 * one back before it goes on, while the second sends corrected codes. Both register sensor types
 * as words. The simulator's handlers are replaced where a test needs a module that stores
 * something wrong, and the port can be made unavailable to test a failed reopening.
 */
#include "common/back_color.h"
#include "common/settings.h"
#include "common/shared.h"
#include "common/status_lamp.h"
#include "instruments/calibration/step_highlight.h"
#include "instruments/modules/frm_5583_rs485_mainitialisieren.h"
#include "instruments/modules/frm_5583_rs485initialisieren.h"
#include "link/halvik_trace.h"
#include "support/calibration_fixture.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

namespace {

// The RS485 and RS485-to-mA calibrations on a two-wire line to the simulated
// module.
class Rs485Module : public CalibrationWindowTest {
protected:
    void SetUp() override {
        CalibrationWindowTest::SetUp();
        useTwoWire();
    }
    // The log is cleared after the load, so a test that compares commands sees those of its own
    // actions only.
    template <class W> std::unique_ptr<W> loaded() {
        auto w = open<W>();
        sim.clearLog();
        return w;
    }
    static QCheckBox* check(QWidget* w) {
        return find_child<QCheckBox>(w, QStringLiteral("Chk_5000nA"));
    }
    static bool cyan(QWidget* w, const char* name) {
        return back_color(find_child<QWidget>(w, QString::fromUtf8(name))) == StepHighlight::kColor;
    }
    // The five readings, top to bottom (5000 nA first; empty leaves it).
    static void readings(QWidget* w, const QStringList& r) {
        const char* boxes[] = {"Txt_5000nA", "Txt_600nA", "Txt_146nA", "Txt_36nA", "Txt_0nA"};
        // The boxes are filled in the order of the steps, and enter_text runs the check of each
        // box as typing by hand would.
        for (int i = 0; i < 5; ++i)
            if (!r.at(i).isEmpty())
                enter_text(w, QString::fromUtf8(boxes[i]), r.at(i));
    }
};

TEST_F(Rs485Module, LoadPresetsTheSensorAndRestoresTheCheckBox) {
    settings().save(QStringLiteral("5583_RS485init"), QStringLiteral("5000nA"),
                    QStringLiteral("1"));
    // Set to 1 beforehand so that the 0 expected below can only come from the load.
    shared().bus.g_halvik_sim_mode = 1;
    auto w = loaded<Frm_5583_RS485Initialisieren>();
    EXPECT_TRUE(check(w.get())->isChecked());
    EXPECT_EQ(shared().bus.g_halvik_sim_mode, 0);
    EXPECT_FLOAT_EQ(shared().bus.g_halvik_block_g100.values[8], 20.95f);
    EXPECT_FLOAT_EQ(shared().bus.g_halvik_block_g100.values[13], 40.0f);
    EXPECT_EQ(shared().bus.g_halvik_status_byte, 1);
    EXPECT_EQ(shared().bus.g_form_context, kTraceSensorModule);
    EXPECT_EQ(box(w.get(), "Txt_Sens2")->text(), QStringLiteral("5"));
    EXPECT_TRUE(shared().link.g_two_wire_mode);
    EXPECT_EQ(port.settings(), QStringLiteral("19200,N,8,1"));
    // Setting the box from the store stored nothing; a click stores.
    click(w.get(), "Chk_5000nA");
    EXPECT_EQ(settings().get(QStringLiteral("5583_RS485init"), QStringLiteral("5000nA")),
              QStringLiteral("0"));
    // Text appended to the trace from outside the window shows up in its Txt_Trace, with the
    // carriage return dropped.
    halvik_trace_append(QStringLiteral("G100\r\n"));
    EXPECT_EQ(find_child<QPlainTextEdit>(w.get(), QStringLiteral("Txt_Trace"))->toPlainText(),
              QStringLiteral("G100\n"));
}

TEST_F(Rs485Module, PointStepsSendTheirSixteenBitPointCommands) {
    auto w = loaded<Frm_5583_RS485Initialisieren>();
    boxes.dismissUnscripted(); // each step leaves the empty box of the one before
    // The module takes "T4" with four digits as a point command and
    // acknowledges it, as every other step.
    sim.onCommand(QStringLiteral("T4"), [](const SimFrame& f) -> std::optional<SimReply> {
        // Other lengths of T4 fall through to the simulator's own handling, so only the point
        // command is changed.
        return f.digits == 4 ? std::optional(SimReply::ack()) : std::nullopt;
    });
    const struct {
        const char* button;
        const char* sent;
        const char* box;
        const char* prefill;
    } cases[] = {
        {"But_5000nA", "T6 0F3C", "Txt_5000nA", ""}, {"But_600nA", "T3 0F3C", "Txt_600nA", ""},
        {"But_146nA", "T4 0F3C", "Txt_146nA", ""},   {"But_36nA", "T5 0F3C", "Txt_36nA", ""},
        {"But_0nA", "T5 0000", "Txt_0nA", "-0."},
    };
    for (const auto& c : cases) {
        sim.clearLog();
        click(w.get(), QString::fromUtf8(c.button));
        // 36 nA and 0 nA share the command T5 and differ in the code alone: 0F3C, which is 3900,
        // against 0000.
        EXPECT_EQ(sim.commands(), (QStringList{unlock(), QString::fromUtf8(c.sent)})) << c.button;
        EXPECT_EQ(box(w.get(), c.box)->text(), QString::fromUtf8(c.prefill));
        EXPECT_EQ(focused(), QString::fromUtf8(c.box));
        EXPECT_TRUE(cyan(w.get(), c.box));
    }
}

TEST_F(Rs485Module, ReadingChecks) {
    auto w = loaded<Frm_5583_RS485Initialisieren>();
    boxes.answer(PromptAnswer::Ok);
    enter_text(w.get(), "Txt_36nA", "60");
    EXPECT_EQ(box(w.get(), "Txt_36nA")->text(), QStringLiteral("50.00"));
    EXPECT_EQ(boxes.shown().at(0).text, QStringLiteral("Der Wert ist zu hoch, er wird angepasst"));
    // A reading cut to its limit still leads on to the next step, unlike the replaced text further
    // down.
    EXPECT_EQ(focused(), QStringLiteral("But_0nA"));
    boxes.answer(PromptAnswer::Ok);
    enter_text(w.get(), "Txt_146nA", "abc");
    EXPECT_EQ(box(w.get(), "Txt_146nA")->text(), QStringLiteral("146.0"));
    EXPECT_EQ(boxes.shown().at(1).text,
              QStringLiteral("Es sind nur Werte zwischen 130.0 und 180.0 möglich!"));
    EXPECT_NE(focused(), QStringLiteral("But_36nA"));
    enter_text(w.get(), "Txt_0nA", "-0.3");
    // After the last reading highlight and focus part: Messen is coloured, while the keyboard goes
    // to the registration of the sensor types.
    EXPECT_TRUE(cyan(w.get(), "But_Messen"));
    EXPECT_EQ(focused(), QStringLiteral("But_registrieren"));
}

// The words are 3900 divided by a reading, then scaled. The zero reading counts for word 2: 3900 /
// (37 + 0.5) = 104, stored as 10400. Word 11 is the offset 0.5 * 104 = 52, stored as 5200. Word 3
// is 3900 / 150 = 26, stored as 26000 with the 5000 nA range and as 2600 without. Word 4 is 3900 /
// 610 = 6.393, so 6393 or 639. Word 5 is 3900 / 5050 = 0.7723, stored as 7723, and is written with
// that range only.
TEST_F(Rs485Module, CalculationWritesTheWordsVerifiedInOrder) {
    const struct {
        bool with5000;
        QList<QPair<int, qint32>> words;
    } cases[] = {
        {true, {{2, 10400}, {11, 5200}, {3, 26000}, {4, 6393}, {5, 7723}}},
        {false, {{2, 10400}, {11, 5200}, {3, 2600}, {4, 639}}},
    };
    for (const auto& c : cases) {
        auto w = loaded<Frm_5583_RS485Initialisieren>();
        // A click on the check box is stored, so the second window opens as the first one left it.
        // The state is therefore compared first and not taken for granted.
        if (check(w.get())->isChecked() != c.with5000)
            click(w.get(), "Chk_5000nA");
        readings(w.get(), {"5050", "610", "150", "37", "-0.5"});
        sim.clearLog();
        // Without the 5000 nA range Messen first asks whether that is intended, which takes one
        // more answer.
        if (!c.with5000)
            boxes.answer(PromptAnswer::Ok);
        click(w.get(), "But_Messen");
        EXPECT_EQ(written(), c.words);
        const QStringList sent = sim.commands();
        EXPECT_EQ(sent.first(), unlock());
        // The module is unlocked once more right before the closing T7.
        EXPECT_EQ(sent.mid(sent.size() - 2), (QStringList{unlock(), "T7 0000"}));
        EXPECT_TRUE(cyan(w.get(), "But_Messen"));
        // The guidance returns to the first step of the chosen range; without 5000 nA that is the
        // 600 nA step.
        EXPECT_EQ(focused(), QString::fromUtf8(c.with5000 ? "But_5000nA" : "But_600nA"));
        // The readings now hold the computed values: a second run is refused.
        boxes.answer(PromptAnswer::Ok);
        if (!c.with5000)
            boxes.answer(PromptAnswer::Ok);
        sim.clearLog();
        click(w.get(), "But_Messen");
        // The last box is looked at because the check-box question may come before it.
        EXPECT_EQ(boxes.shown().last().title, QStringLiteral("Fehler Wert 0nA"));
        EXPECT_TRUE(written().isEmpty());
        // Emptied so that the next case starts without the boxes of this one.
        boxes.clear();
    }
}

TEST_F(Rs485Module, CalculationChecksTheReadings) {
    auto w = loaded<Frm_5583_RS485Initialisieren>();
    // Two answers for one click: the question about the check box, then the first failed reading,
    // which is 36 nA while the boxes are empty.
    boxes.answer(PromptAnswer::Ok);
    boxes.answer(PromptAnswer::Ok);
    click(w.get(), "But_Messen");
    ASSERT_EQ(boxes.shown().size(), 2);
    EXPECT_EQ(boxes.shown().at(0).text,
              QStringLiteral("Achtung, 5000nA ist nicht gewählt, ist das gewollt?"));
    EXPECT_EQ(boxes.shown().at(0).title, QStringLiteral("5000nA Checkbox prüfen"));
    EXPECT_EQ(boxes.shown().at(1).title, QStringLiteral("Fehler Wert 36nA"));
    // The other readings are good, so the refusal comes from the positive 0.4; the calculation
    // test gets through with -0.5.
    readings(w.get(), {"", "610", "150", "37", "0.4"});
    boxes.answer(PromptAnswer::Ok);
    boxes.answer(PromptAnswer::Ok);
    click(w.get(), "But_Messen");
    EXPECT_EQ(boxes.shown().last().title, QStringLiteral("Fehler Wert 0nA"));
    EXPECT_TRUE(written().isEmpty());
}

TEST_F(Rs485Module, ZeroOffsetAboveSixteenBitsSignedIsVerified) {
    auto w = loaded<Frm_5583_RS485Initialisieren>();
    // 3900 / (33 + 5) is about 102.63 codes per nA. The offset 5 * 102.63, scaled by 100, is
    // 51316, more than the 32767 a signed 16-bit word can hold.
    readings(w.get(), {"", "610", "150", "33", "-5"});
    boxes.answer(PromptAnswer::Ok);
    click(w.get(), "But_Messen");
    ASSERT_GE(written().size(), 2);
    // The word carries the same 16 bits read as signed, 51316 - 65536 = -14220. The verification
    // has to compare in that form too, or a correctly stored word would count as wrong.
    EXPECT_EQ(written().at(1), qMakePair(11, qint32(51316 - 65536)));
    EXPECT_EQ(boxes.shown().size(), 1); // the check-box question only
    EXPECT_EQ(sim.commands().last(), QStringLiteral("T7 0000"));
}

TEST_F(Rs485Module, AFailedVerificationStopsBeforeTheLock) {
    auto w = loaded<Frm_5583_RS485Initialisieren>();
    readings(w.get(), {"", "610", "150", "37", "-0.5"});
    // Word 3 keeps something else than it was sent.
    sim.onCommand(QStringLiteral("T1"), [this](const SimFrame& f) -> std::optional<SimReply> {
        // This handler takes the place of the simulator's own storing, so it has to set the word
        // itself. It still acknowledges, which leaves the read-back as the only sign that word 3
        // is wrong.
        sim.setWord(sim.selectedAddress(), sim.selectedAddress() == 3 ? f.value + 1 : f.value);
        return SimReply::ack();
    });
    boxes.answer(PromptAnswer::Ok);
    boxes.answer(PromptAnswer::Ok);
    click(w.get(), "But_Messen");
    // The first box is the check-box question, the second the failed verification.
    ASSERT_EQ(boxes.shown().size(), 2);
    EXPECT_TRUE(boxes.shown().at(1).text.contains(QStringLiteral("Wort 3")));
    EXPECT_FALSE(sim.commands().contains(QStringLiteral("T7 0000")));
    // Words go out in the order 2, 11, 3, 4. Stopping at word 3 means that word 4 was not touched.
    EXPECT_FALSE(sim.hasWord(4));
}

TEST_F(Rs485Module, SensorTypesRegisterAndCheck) {
    auto w = loaded<Frm_5583_RS485Initialisieren>();
    enter_text(w.get(), "Txt_Sens2", "9");
    // An unknown type becomes 1 without a message, and so does an emptied box.
    EXPECT_EQ(box(w.get(), "Txt_Sens2")->text(), QStringLiteral("1"));
    type_into(box(w.get(), "Txt_Sens3"), "");
    EXPECT_EQ(box(w.get(), "Txt_Sens3")->text(), QStringLiteral("1"));
    enter_text(w.get(), "Txt_Sens2", "5");
    enter_text(w.get(), "Txt_Sens3", "0");
    sim.clearLog();
    click(w.get(), "But_registrieren");
    // Txt_Sens1 was not typed in, so its 1 comes from the load. The 0 in word 8 shows that 0 is a
    // valid type and is not replaced like the 9.
    EXPECT_EQ(written(), (QList<QPair<int, qint32>>{{6, 1}, {7, 5}, {8, 0}}));
    EXPECT_EQ(focused(), QStringLiteral("But_Messen"));
    EXPECT_NE(box(w.get(), "Txt_Sens1")->palette().color(QPalette::Base), QColor(Qt::white));
}

TEST_F(Rs485Module, WordListIsAppended) {
    auto w = loaded<Frm_5583_RS485Initialisieren>();
    sim.setWord(12, -7);
    click(w.get(), "But_Daten");
    click(w.get(), "But_Daten");
    const QStringList lines =
        find_child<QPlainTextEdit>(w.get(), QStringLiteral("Txt_Trace"))->toPlainText().split('\n');
    ASSERT_EQ(lines.size(), 27); // 26 lines and the empty rest after the last line end
    // Each click adds 13 lines, the last of them for word 12. The second list therefore has its -7
    // at 13 + 12 = 25.
    EXPECT_EQ(lines.at(12), QStringLiteral("-7"));
    EXPECT_EQ(lines.at(25), QStringLiteral("-7"));
    sim.clearLog();
    click(w.get(), "But_Run");
    // Run sends T7 alone, without an unlock before it.
    EXPECT_EQ(sim.commands(), QStringList{"T7 0000"});
}

TEST_F(Rs485Module, NtcPointsAreSentWhenLeft) {
    auto w = loaded<Frm_5583_RS485Initialisieren>();
    enter_text(w.get(), "Txt_Ntc_0", "300.4");
    EXPECT_EQ(box(w.get(), "Txt_Ntc_0")->text(), QStringLiteral("300"));
    // 300.4 is rounded to 300, which is 012C, so the box shows the same value that was sent.
    EXPECT_EQ(sim.commands(), QStringList{"A0 012C"});
    sim.clearLog();
    // An emptied field means that there is nothing to send, and it stays empty instead of taking a
    // default.
    enter_text(w.get(), "Txt_Ntc_100", "");
    EXPECT_TRUE(sim.commands().isEmpty());
    EXPECT_TRUE(box(w.get(), "Txt_Ntc_100")->text().isEmpty());
    enter_text(w.get(), "Txt_Ntc_100", "abc");
    EXPECT_EQ(box(w.get(), "Txt_Ntc_100")->text(), QStringLiteral("6050"));
    // A text that is no number does take the default 6050, which is 17A2, and sends it, as the
    // operator typed something.
    EXPECT_EQ(sim.commands(), QStringList{"A1 17A2"});
}

TEST_F(Rs485Module, AnNtcPointNobodyTypedIsNotSent) {
    // A module keeps its NTC points when the operator merely passes through
    // the empty fields (by Tab or Enter): a default would overwrite the
    // module's own calibration with a value nobody gave.
    auto w = loaded<Frm_5583_RS485Initialisieren>();
    for (const char* name : {"Txt_Ntc_0", "Txt_Ntc_100"}) {
        SCOPED_TRACE(name);
        QLineEdit* ntc = box(w.get(), name);
        // A widget gets keyboard focus only in an active window; without this the keys below would
        // not test the leaving of the field.
        activate(w.get());
        ntc->setFocus(Qt::TabFocusReason);
        // Return ends the editing while the field keeps the focus, and Tab ends it again by
        // leaving, so both ways are covered in one pass.
        QTest::keyClick(ntc, Qt::Key_Return);
        QTest::keyClick(ntc, Qt::Key_Tab);
        // Shows that the Tab did leave the field; otherwise the empty log would prove nothing.
        EXPECT_FALSE(ntc->hasFocus());
        EXPECT_TRUE(ntc->text().isEmpty());
    }
    EXPECT_TRUE(sim.commands().isEmpty());
    EXPECT_TRUE(boxes.shown().isEmpty());
    // Typed, the same field sends at once.
    enter_text(w.get(), "Txt_Ntc_0", "124");
    EXPECT_EQ(sim.commands(), QStringList{"A0 007C"});
}

TEST_F(Rs485Module, FiveThousandStepTellsAPortThatDoesNotReopen) {
    auto w = loaded<Frm_5583_RS485Initialisieren>();
    const int number = shared().options.g_comm_port;
    // The port goes away after the load, so it is the reopening done by the step that fails.
    port.setPortAvailable(number, false);
    boxes.answer(PromptAnswer::Ok);
    click(w.get(), "But_5000nA");
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown().at(0).text, QStringLiteral("Serialport nicht mehr verfügbar!"));
    // The chosen port number survives the failure, and the step ends before the unlock.
    EXPECT_EQ(shared().options.g_comm_port, number);
    EXPECT_TRUE(sim.commands().isEmpty());
}

TEST_F(Rs485Module, LoadWithAPortThatDoesNotReopen) {
    port.setPortAvailable(1, false);
    // Starts as false to show that a failed load does not leave two-wire mode switched on.
    shared().link.g_two_wire_mode = false;
    boxes.answer(PromptAnswer::Ok);
    auto w = open<Frm_5583_RS485Initialisieren>();
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown().at(0).title, QStringLiteral("Kommunikationsfehler"));
    EXPECT_FALSE(shared().link.g_two_wire_mode);
    EXPECT_NE(shared().bus.g_form_context, kTraceSensorModule);
    // The loading flag stays: a click stores nothing.
    click(w.get(), "Chk_5000nA");
    EXPECT_FALSE(settings().contains(QStringLiteral("5583_RS485init"), QStringLiteral("5000nA")));
}

TEST_F(Rs485Module, ToMilliampCodesAndRegistration) {
    auto w = loaded<Frm_5583_RS485_mAInitialisieren>();
    EXPECT_EQ(box(w.get(), "Txt_Sens1")->text(), QStringLiteral("0"));
    click(w.get(), "But_20mA");
    // 0D7A is 3450, the nominal code of the 20 mA point.
    EXPECT_EQ(sim.commands(), (QStringList{unlock(), "A3 0D7A"}));
    EXPECT_EQ(box(w.get(), "Txt_20mA")->text(), QStringLiteral("20"));
    enter_text(w.get(), "Txt_20mA", "21.0");
    EXPECT_EQ(focused(), QStringLiteral("But_4mA"));
    boxes.answer(PromptAnswer::Ok);
    enter_text(w.get(), "Txt_4mA", "3.4");
    EXPECT_EQ(box(w.get(), "Txt_4mA")->text(), QStringLiteral("3.500"));
    EXPECT_EQ(focused(), QStringLiteral("But_Messen"));
    // The focus moves on after a value cut to its limit, but Messen is coloured only once it has
    // run.
    EXPECT_FALSE(cyan(w.get(), "But_Messen"));
    sim.clearLog();
    click(w.get(), "But_Messen");
    // 21.0 - 3.5 = 17.5 mA for 3200 codes makes about 182.9 codes per mA. At 4 mA that gives 250 +
    // 0.5 * 182.9 = 341, or 0155, and at 20 mA 3450 - 182.9 = 3267, or 0CC3. The 3.5 is the
    // adjusted value, not the typed 3.4.
    EXPECT_EQ(sim.commands(), (QStringList{"A2 0155", "A3 0CC3", "T7 0000"}));
    EXPECT_TRUE(cyan(w.get(), "But_Messen"));
    EXPECT_EQ(focused(), QStringLiteral("But_20mA"));

    boxes.answer(PromptAnswer::Ok);
    enter_text(w.get(), "Txt_20mA", "abc");
    EXPECT_EQ(box(w.get(), "Txt_20mA")->text(), QStringLiteral("20.000"));
    EXPECT_EQ(boxes.shown().last().text,
              QStringLiteral("Es sind nur Werte zwischen 19.000 und 21.000 möglich!"));
}

TEST_F(Rs485Module, ToMilliampRegistrationStopsAtAWrongReadBack) {
    auto w = loaded<Frm_5583_RS485_mAInitialisieren>();
    enter_text(w.get(), "Txt_Sens1", "1");
    enter_text(w.get(), "Txt_Sens2", "5");
    sim.onCommand(QStringLiteral("T1"), [this](const SimFrame& f) -> std::optional<SimReply> {
        // Word 7 ends up as 4 whatever is sent, and the acknowledgement hides it from the sender
        // until the word is read back.
        sim.setWord(sim.selectedAddress(), sim.selectedAddress() == 7 ? 4 : f.value);
        return SimReply::ack();
    });
    sim.clearLog();
    boxes.answer(PromptAnswer::Ok);
    click(w.get(), "But_registrieren");
    // The box takes over what the module really holds, so the operator sees 4 in place of the
    // typed 5.
    EXPECT_EQ(box(w.get(), "Txt_Sens2")->text(), QStringLiteral("4"));
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown().at(0).text,
              QStringLiteral("SensWert falsch übertragen, Taste nochmals drücken"));
    EXPECT_EQ(boxes.shown().at(0).title, QStringLiteral("Übertragungsfeher"));
    // The registration stops at the wrong word, so the third type is not written.
    EXPECT_FALSE(sim.hasWord(8));
}

TEST_F(Rs485Module, ToMilliampMessenRefusesReadingsOutOfTolerance) {
    auto w = loaded<Frm_5583_RS485_mAInitialisieren>();
    boxes.answer(PromptAnswer::Ok);
    click(w.get(), "But_Messen");
    EXPECT_EQ(boxes.shown().at(0).title, QStringLiteral("Fehler Wert 4mA"));
    EXPECT_EQ(boxes.shown().at(0).text,
              QStringLiteral("Das Feld 4mA ist ausserhalb der Toleranz. Bitte korrigieren (3.5mA "
                             "bis 4.5mA)"));
    // With 4 mA in order the second click gets as far as the 20 mA check, whose box is still
    // empty.
    enter_text(w.get(), "Txt_4mA", "4.0");
    boxes.answer(PromptAnswer::Ok);
    click(w.get(), "But_Messen");
    EXPECT_EQ(boxes.shown().at(1).title, QStringLiteral("Fehler Wert 20mA"));
    EXPECT_TRUE(sim.commands().isEmpty());
}

TEST_F(Rs485Module, FiveThousandStepLeavesTheSensorSimulationFirst) {
    auto w = loaded<Frm_5583_RS485Initialisieren>();
    // The test mode runs the line at 38400. The calibration commands need 19200 again, so the step
    // has to end that mode and reopen the port before it sends anything.
    click(w.get(), "But_Test");
    ASSERT_TRUE(shared().bus.g_halvik_active);
    ASSERT_EQ(port.settings(), QStringLiteral("38400,N,8,1"));
    sim.clearLog();
    click(w.get(), "But_5000nA");
    EXPECT_FALSE(shared().bus.g_halvik_active);
    EXPECT_EQ(port.settings(), QStringLiteral("19200,N,8,1"));
    EXPECT_EQ(find_child<StatusLamp>(w.get(), QStringLiteral("Shape1"))->color(), kLampRed);
    EXPECT_TRUE(find_child<StatusLamp>(w.get(), QStringLiteral("Shape2"))->lit());
    // The log was cleared while the mode was still active, so these two commands are all that the
    // step itself sent.
    EXPECT_EQ(sim.commands(), (QStringList{unlock(), QStringLiteral("T6 0F3C")}));
}

} // namespace
