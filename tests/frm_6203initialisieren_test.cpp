/*
 * Checks the calibration window of the V6203 and V7203, and the arithmetic behind its output codes
 * and serial numbers, against a simulator that keeps what it is sent. Opening the window reads the
 * instrument's words into boxes and options and writes some of them back; buttons then capture
 * inputs or lead through the output steps, and leaving stores the serial number in the settings.
 * An output range needs its steps in order: zero button, zero reading, full-scale button,
 * full-scale reading, after which both codes are computed, sent and read back. Tests that begin
 * with opened look at the log without the frames of the load, while those with open see the load
 * as well. Link flags are shared state and are changed in mid-step to show that nothing counts as
 * written while offline.
 */
#include "common/back_color.h"
#include "common/settings.h"
#include "common/shared.h"
#include "common/texts.h"
#include "instruments/calibration/calibration_values.h"
#include "instruments/isolating/calibration_6203.h"
#include "instruments/isolating/calibration_7537.h"
#include "instruments/isolating/frm_6203initialisieren.h"
#include "support/calibration_fixture.h"
#include "support/isolating_fixture.h"
#include "support/silent_words.h"
#include "support/wait_until.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>

namespace {

// The settings section under which the window keeps the last serial number used, together with
// kSerialKey.
const QString k6203Section = QStringLiteral("6203Initialisieren");
// The text the link leaves for an unanswered command; a box shows it in place of a value that
// could not be read.
const QString kTimeout = QStringLiteral("Fehler Timeout Kommunikation");

// A V6203 as a calibration finds it, with the simulator's answers to the
// calibration commands: a capture stores its test value, an output command
// keeps its code and answers with a data frame first, "T3" stores the serial
// number, "T4" with four digits the range word.
class Calibration6203 : public CalibrationWindowTest {
protected:
    // The base fixture is set up first, then the German texts, then the simulator's words. All of
    // it has to stand before a test opens the window, because the load reads these words at once.
    void SetUp() override {
        CalibrationWindowTest::SetUp();
        assign_shared_texts(1);
        // Words 2 to 15 hold a hundred times their address, so a box tells which word it was
        // filled from: "900" can only come from word 9 and "1300" from word 13.
        for (int w = 2; w <= 15; ++w)
            sim.setWord(w, 100 * w);
        sim.setWord(0, 1500);
        // A valid range word. Tests that want the repair of an erased one overwrite it with -1.
        sim.setWord(1, 0x31);
        sim.setWord(20, 0x160);
        sim.setWord(21, 2100);
        sim.setWord(22, 2200);
        sim.setWord(25, 1);
        sim.setWord(27, 0x6203);
        sim.setWord(28, 1);
        sim.setWord(29, 4);
        sim.setWord(31, 1);
        store_captures(sim);
        keep_output_codes(sim);
        give_serial_on_t3(sim);
        accept_range_word(sim);
    }

    // Matches by prefix on the logged text, so "B1" gives one output command and "B" the whole
    // group. The order of sending is kept.
    QStringList sent(const char* command) const {
        QStringList out;
        for (const QString& c : sim.commands())
            if (c.startsWith(QString::fromLatin1(command)))
                out << c;
        return out;
    }
    // Types a meter reading into a step's box and leaves it.
    static void reading(QWidget* w, const char* box, const char* text) {
        enter_text(w, QString::fromUtf8(box), QString::fromUtf8(text));
    }
    // Cyan marks where the user has to go on, a button to press or a box to fill, so these checks
    // follow the guided sequence of an output range.
    static bool cyan(QWidget* w, const char* name) {
        return back_color(find_child<QWidget>(w, QString::fromUtf8(name))) == kCyan;
    }
    // The number asked for is the one that would be given, which is one above the last number
    // used.
    static QString question(int number) {
        return QStringLiteral("Das Gerät hat noch keine Seriennummer. Soll es die Seriennummer %1 "
                              "erhalten?")
            .arg(number);
    }
};

TEST(Calibration6203Values, OutputCodesAndSerialNumbers) {
    using namespace calibration_6203;
    // 0..10 V: 0.05 V at 1900, 9.95 V at 6000; 0..1 V: 0.02 V and 1.00 V.
    const OutputCorrection ten = pair_codes_7537(1, 0.05, 9.95);
    ASSERT_EQ(ten.outcome, OutputCorrection::Outcome::Codes);
    EXPECT_EQ(ten.lowCode, 1879);
    EXPECT_EQ(ten.highCode, 6021);
    // Here 4100 codes over 0.98 V make about 4183.7 per volt. The low code drops by 83.7 to 1816,
    // and a full-scale reading of exactly 1.00 V leaves 6000 as it was.
    const OutputCorrection one = pair_codes_7537(0, 0.02, 1.00);
    EXPECT_EQ(one.lowCode, 1816);
    EXPECT_EQ(one.highCode, 6000);
    // Equal readings leave a span of zero to divide by, so the pair is reported as an outcome of
    // its own and gives no codes.
    EXPECT_EQ(pair_codes_7537(2, 3.0, 3.0).outcome, OutputCorrection::Outcome::EqualReadings);

    // A number read from the instrument counts from 100 to 3000, both ends included.
    EXPECT_FALSE(serial_accepted(99));
    EXPECT_TRUE(serial_accepted(100));
    EXPECT_TRUE(serial_accepted(3000));
    EXPECT_FALSE(serial_accepted(3001));
    // The stored number has wider limits than the instrument's: whole numbers from 0 to 4999 pass,
    // surrounding spaces are dropped, and everything else counts as no number. A stored 4999 is
    // therefore usable although an instrument would not be accepted with it.
    EXPECT_EQ(usable_stored_serial(std::nullopt), std::nullopt);
    EXPECT_EQ(usable_stored_serial(QStringLiteral(" 2500")), QStringLiteral("2500"));
    EXPECT_EQ(usable_stored_serial(QStringLiteral("0")), QStringLiteral("0"));
    EXPECT_EQ(usable_stored_serial(QStringLiteral("4999")), QStringLiteral("4999"));
    for (const char* bad : {"5000", "-1", "12.5", "abc", ""})
        EXPECT_EQ(usable_stored_serial(QString::fromLatin1(bad)), std::nullopt) << bad;
}

TEST_F(Calibration6203, TheLoadShowsTheWordsAndWritesTheOptionsBack) {
    auto w = open<Frm_6203Initialisieren>();
    EXPECT_TRUE(boxes.shown().isEmpty());
    // An accepted serial number is sent back with "T3" and read again before the calibration words
    // follow. The comparison covers just this beginning of the log; the option words come later
    // and are checked by their effect.
    QStringList expected = reads({0});
    expected << logged("T3", 1500) << reads({0})
             << reads({2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 21, 22, 29});
    EXPECT_EQ(sim.commands().mid(0, expected.size()), expected);
    EXPECT_EQ(box(w.get(), "Txt_Serieno")->text(), "1500");
    EXPECT_TRUE(highlighted(box(w.get(), "Txt_Serieno")));
    EXPECT_EQ(find_child<QScrollBar>(w.get(), "Scr_Serieno")->value(), 1500);
    EXPECT_EQ(box(w.get(), "Txt_0V1")->text(), "200");
    EXPECT_EQ(box(w.get(), "Txt_20mA20")->text(), "900");
    EXPECT_FALSE(highlighted(box(w.get(), "Txt_20mA20")));
    EXPECT_EQ(box(w.get(), "Txt_A0V1")->text(), "1000");
    EXPECT_EQ(box(w.get(), "Txt_A1V1")->text(), "1300");
    EXPECT_EQ(box(w.get(), "Txt_A20mA20")->text(), "1500");
    EXPECT_EQ(box(w.get(), "Txt_m100grad")->text(), "2100");
    EXPECT_EQ(box(w.get(), "Txt_p400grad")->text(), "2200");
    // The version word 0x160 is shown by its hexadecimal digits; in decimal it would read 352.
    EXPECT_EQ(box(w.get(), "Txt_Version")->text(), "160");
    // The options come from words 29, 28, 27, 25 and 31 as set in SetUp. The words are codes, not
    // the printed factor: 4 stands for 32x here, and a click on 8x later stores 16.
    EXPECT_TRUE(option(w.get(), "Opt_32x")->isChecked());
    EXPECT_TRUE(option(w.get(), "Opt_adintern")->isChecked());
    EXPECT_TRUE(option(w.get(), "Opt_V6203")->isChecked());
    EXPECT_TRUE(option(w.get(), "Opt_Pt1000")->isChecked());
    EXPECT_TRUE(find_child<QCheckBox>(w.get(), "Opt_poti")->isChecked());
    EXPECT_TRUE(find_child<QGroupBox>(w.get(), "Frm_speed_adint")->isEnabled());
    EXPECT_EQ(shared().isolating.g_device_code, 0x6203);
    // Words 29, 28 and 27 go back as read, each change stored and reopened.
    EXPECT_EQ(written(), (QList<QPair<int, qint32>>{{29, 4}, {28, 1}, {27, 0x6203}}));
    // One "T7" for each of the three words stored. No "T4" goes out, because the range word 0x31
    // is valid and needs no repair.
    EXPECT_EQ(sent("T7").size(), 3);
    EXPECT_TRUE(sent("T4").isEmpty());
}

TEST_F(Calibration6203, ADemoLoadSendsNothing) {
    shared().link.g_demo_mode = true;
    auto w = open<Frm_6203Initialisieren>();
    EXPECT_TRUE(sim.frames().isEmpty());
    EXPECT_EQ(box(w.get(), "Txt_Serieno")->text(), "Demo");
    EXPECT_EQ(box(w.get(), "Txt_Version")->text(), "Demo");
    for (const char* name : {"Txt_0V1", "Txt_10V10", "Txt_A0V1", "Txt_A0V10", "Txt_A20mA20",
                             "Txt_m100grad", "Txt_p400grad"})
        EXPECT_EQ(box(w.get(), name)->text(), "Demo") << name;
    // With no words to read, the window falls back to the external converter, whose choice
    // disables the group of increments, and to Pt100. Neither instrument type is selected, yet the
    // temperature buttons stay usable.
    EXPECT_TRUE(option(w.get(), "Opt_adextern")->isChecked());
    EXPECT_FALSE(find_child<QGroupBox>(w.get(), "Frm_speed_adint")->isEnabled());
    for (const char* o : {"Opt_128x", "Opt_64x", "Opt_32x", "Opt_16x", "Opt_8x", "Opt_4x"})
        EXPECT_FALSE(option(w.get(), o)->isChecked()) << o;
    EXPECT_TRUE(option(w.get(), "Opt_Pt100")->isChecked());
    EXPECT_FALSE(option(w.get(), "Opt_V6203")->isChecked());
    EXPECT_FALSE(option(w.get(), "Opt_V7203")->isChecked());
    EXPECT_TRUE(button(w.get(), "But_m100grad")->isEnabled());
    EXPECT_FALSE(option(w.get(), "Opt_Ni1000LG")->isEnabled());
    EXPECT_FALSE(find_child<QCheckBox>(w.get(), "Opt_poti")->isChecked());
    // Demo mode gives no serial number to keep.
    w->close();
    EXPECT_FALSE(settings().contains(k6203Section, kSerialKey));
}

TEST_F(Calibration6203, TheLoadFollowsTheLanguage) {
    shared().options.g_language = 2;
    // Option and shared texts are switched together, since the window takes its words from both.
    // This has to happen before it opens.
    assign_shared_texts(2);
    auto w = open<Frm_6203Initialisieren>();
    EXPECT_EQ(w->windowTitle(), "Hardware configuration: V6203");
    EXPECT_EQ(button(w.get(), "But_Beenden")->text(), "E&xit");
    EXPECT_EQ(find_child<QLabel>(w.get(), "Lbl_A20mA20")->text(), "Output = 20mA (0 ... 20mA)");
    EXPECT_EQ(find_child<QLabel>(w.get(), "Lbl_Ausgang")->text(), "Configuration output circuit:");
    EXPECT_EQ(find_child<QLabel>(w.get(), "Lbl_Serienummer")->text(), "Serial#");
    // The steps stay German.
    EXPECT_EQ(button(w.get(), "But_A0V1")->text(), "Eichen 0V (0...1V)");
}

TEST_F(Calibration6203, ConverterWordFiveIsTheInternalConverter) {
    // Both 1 and 5 in word 28 select the internal converter. The write-back of the load then turns
    // the 5 into 1.
    sim.setWord(28, 5);
    auto w = open<Frm_6203Initialisieren>();
    EXPECT_TRUE(option(w.get(), "Opt_adintern")->isChecked());
    EXPECT_EQ(sim.word(28), 1);
}

TEST_F(Calibration6203, UnknownCodesSelectNothingAndWriteNothing) {
    // Each word gets a value that matches no option, and -1 stands for an erased one. An
    // unselected option must not be written back, or a guess would replace what the instrument
    // holds.
    sim.setWord(29, 0);
    sim.setWord(27, 0x1234);
    sim.setWord(25, 7);
    sim.setWord(20, -1);
    sim.setWord(1, -1);
    auto w = open<Frm_6203Initialisieren>();
    for (const SimWrite& s : sim.writes())
        EXPECT_TRUE(s.address != 29 && s.address != 27) << s.address;
    EXPECT_FALSE(option(w.get(), "Opt_V6203")->isChecked());
    EXPECT_FALSE(option(w.get(), "Opt_V7203")->isChecked());
    EXPECT_FALSE(option(w.get(), "Opt_Pt100")->isChecked());
    EXPECT_TRUE(box(w.get(), "Txt_Version")->text().isEmpty());
    // An erased range word becomes 0..1 V in and out.
    EXPECT_EQ(sim.word(1), 0);
    EXPECT_FALSE(sent("T4").isEmpty());
    // Neither the unknown sensor type nor anything else is written back.
    sim.clearLog();
    click(w.get(), "But_Beenden");
    // Exit normally stores the poti word 31 and the sensor word 25. With no sensor selected, word
    // 25 is left out and keeps its 7.
    EXPECT_EQ(written(), (QList<QPair<int, qint32>>{{31, 1}}));
}

TEST_F(Calibration6203, TheV7203HasNoTemperatureInput) {
    auto w = opened<Frm_6203Initialisieren>();
    // The type is stored at the click, not at exit, and the shared code changes with it, so
    // windows opened afterwards see the new type.
    option(w.get(), "Opt_V7203")->click();
    EXPECT_EQ(sim.word(27), 0x7203);
    EXPECT_EQ(shared().isolating.g_device_code, 0x7203);
    EXPECT_FALSE(option(w.get(), "Opt_V6203")->isChecked());
    EXPECT_FALSE(button(w.get(), "But_m100grad")->isEnabled());
    EXPECT_FALSE(button(w.get(), "But_p400grad")->isEnabled());
    for (const char* o : {"Opt_Pt100", "Opt_Pt1000", "Opt_Ni1000", "Opt_Ni1000LG"})
        EXPECT_FALSE(option(w.get(), o)->isEnabled()) << o;
    // The change is stored with "T7" and the access is opened again right after it; without the
    // unlock the next write of this window would find the instrument closed.
    EXPECT_EQ(sim.commands().mid(sim.commands().size() - 2),
              (QStringList{logged("T7", 0), unlock()}));
    option(w.get(), "Opt_V6203")->click();
    EXPECT_EQ(sim.word(27), 0x6203);
    EXPECT_TRUE(button(w.get(), "But_m100grad")->isEnabled());
    for (const char* o : {"Opt_Pt100", "Opt_Pt1000", "Opt_Ni1000", "Opt_Ni1000LG"})
        EXPECT_TRUE(option(w.get(), o)->isEnabled()) << o;
    // Going back to the V6203 enables the four sensors again but not this label.
    EXPECT_FALSE(find_child<QLabel>(w.get(), "Lbl_Ni1000LG_eichen")->isEnabled());
}

TEST_F(Calibration6203, IncrementAndConverterOptionsAreStoredAtOnce) {
    auto w = opened<Frm_6203Initialisieren>();
    option(w.get(), "Opt_8x")->click();
    EXPECT_EQ(sim.word(29), 16);
    EXPECT_EQ(sim.commands().mid(sim.commands().size() - 2),
              (QStringList{logged("T7", 0), unlock()}));
    // Erased after the load, which would have repaired it already. So it is the click on the
    // converter that has to notice the -1 and set the word to 0.
    sim.setWord(1, -1);
    option(w.get(), "Opt_adextern")->click();
    EXPECT_EQ(sim.word(28), 0);
    EXPECT_EQ(sim.word(1), 0) << "an erased range word is set to 0..1 V";
    EXPECT_FALSE(find_child<QGroupBox>(w.get(), "Frm_speed_adint")->isEnabled());
    EXPECT_FALSE(option(w.get(), "Opt_4x")->isEnabled());
    // A sensor waits for the exit.
    sim.clearLog();
    // Selecting a sensor changes the window alone; word 25 is written when the window is left by
    // its exit button.
    option(w.get(), "Opt_Ni1000")->click();
    EXPECT_TRUE(sim.frames().isEmpty());
}

TEST_F(Calibration6203, CapturesSendTheirCommandAndShowTheWord) {
    auto w = opened<Frm_6203Initialisieren>();
    // Records each change of the box, because the text shown between the three commands is gone
    // again by the time the click returns.
    QStringList texts;
    QObject::connect(box(w.get(), "Txt_10V10"), &QLineEdit::textChanged,
                     [&](const QString& t) { texts << t; });
    click(w.get(), "But_10V10");
    // This capture sends "A6" three times, shows "A6 ges" and then reads word 7. The simulator
    // stores 16007 there, so the number in the box proves a fresh read and not the 700 of the
    // load.
    EXPECT_EQ(sim.commands(),
              (QStringList{logged("A6", 0), logged("A6", 0), logged("A6", 0)} << reads({7})));
    EXPECT_EQ(texts, (QStringList{"A6 ges", "16007"}));
    EXPECT_TRUE(highlighted(box(w.get(), "Txt_10V10")));

    // The zero captures "A0" to "A3" are sent once, the others in this table twice. Button and box
    // names run in opposite order: But_10V0 fills Txt_0V10.
    const struct {
        const char* button;
        const char* command;
        int sends;
        const char* box;
        int word;
    } cases[] = {
        {"But_1V0", "A0", 1, "Txt_0V1", 2},
        {"But_10V0", "A1", 1, "Txt_0V10", 3},
        {"But_100V0", "A2", 1, "Txt_0V100", 4},
        {"But_20mA0", "A3", 1, "Txt_0mA20", 5},
        {"But_1V1", "A5", 2, "Txt_1V1", 6},
        {"But_100V100", "A7", 2, "Txt_100V100", 8},
        {"But_20mA20", "A8", 2, "Txt_20mA20", 9},
        {"But_m100grad", "A4", 2, "Txt_m100grad", 21},
        {"But_p400grad", "A9", 2, "Txt_p400grad", 22},
    };
    for (const auto& c : cases) {
        sim.clearLog();
        click(w.get(), c.button);
        // Builds the expected log from the table: the command repeated as often as sends says,
        // then the read of the one word it changed.
        EXPECT_EQ(sim.commands(), QStringList(c.sends, logged(c.command, 0)) << reads({c.word}))
            << c.button;
        EXPECT_EQ(box(w.get(), c.box)->text(), QString::number(captured_value(c.word))) << c.button;
        EXPECT_TRUE(highlighted(box(w.get(), c.box))) << c.button;
    }
}

TEST_F(Calibration6203, ADemoCaptureShowsNoDemoValueAsCaptured) {
    // Demo mode is on before the load, so the boxes already say "Demo" and have to stay that way.
    // A highlight would mark the value as newly captured.
    shared().link.g_demo_mode = true;
    auto w = open<Frm_6203Initialisieren>();
    click(w.get(), "But_10V10");
    click(w.get(), "But_m100grad");
    EXPECT_TRUE(sim.frames().isEmpty());
    EXPECT_EQ(box(w.get(), "Txt_10V10")->text(), "Demo");
    EXPECT_EQ(box(w.get(), "Txt_m100grad")->text(), "Demo");
    EXPECT_FALSE(highlighted(box(w.get(), "Txt_m100grad")));
}

TEST_F(Calibration6203, AFailedCaptureShowsItsErrorAndReadsNothing) {
    shortTimeouts();
    auto w = opened<Frm_6203Initialisieren>();
    // The first "A5" is refused, so the second is not sent and the word is not read. Reading it
    // would show the old value as if it had just been captured.
    sim.onCommand(QStringLiteral("A5"), [](const SimFrame&) { return SimReply::deviceError(); });
    boxes.dismissUnscripted();
    click(w.get(), "But_1V1");
    EXPECT_EQ(box(w.get(), "Txt_1V1")->text(), shared().link.g_last_error_text);
    EXPECT_FALSE(box(w.get(), "Txt_1V1")->text().isEmpty());
    EXPECT_FALSE(highlighted(box(w.get(), "Txt_1V1")));
    EXPECT_TRUE(sent("T2").isEmpty()) << "nothing read after a capture that failed";

    // The third "A6" failing is told as well, not left as "A6 ges".
    int a6 = 0;
    sim.onCommand(QStringLiteral("A6"), [&a6](const SimFrame&) {
        return ++a6 >= 3 ? SimReply::deviceError() : SimReply::ack();
    });
    sim.clearLog();
    click(w.get(), "But_10V10");
    EXPECT_EQ(box(w.get(), "Txt_10V10")->text(), shared().link.g_last_error_text);
    EXPECT_TRUE(sent("T2").isEmpty());
}

TEST_F(Calibration6203, AnOutputRangeIsCalibratedInTwoSteps) {
    auto w = opened<Frm_6203Initialisieren>();
    click(w.get(), "But_A0V10");
    // The zero step drives the output with the fixed code 1900, then empties and marks the box for
    // the meter reading. Leaving the box formats the reading to three decimals and moves mark and
    // focus to the full-scale button.
    EXPECT_EQ(sent("B1"), QStringList{logged("B1", 1900)});
    EXPECT_EQ(focused(), "Txt_A0V10");
    EXPECT_TRUE(box(w.get(), "Txt_A0V10")->text().isEmpty());
    EXPECT_TRUE(cyan(w.get(), "Txt_A0V10"));
    reading(w.get(), "Txt_A0V10", "0.05");
    EXPECT_EQ(box(w.get(), "Txt_A0V10")->text(), "0.050");
    EXPECT_EQ(focused(), "But_A10V10");
    EXPECT_TRUE(cyan(w.get(), "But_A10V10"));
    EXPECT_FALSE(cyan(w.get(), "Txt_A0V10"));

    click(w.get(), "But_A10V10");
    EXPECT_EQ(sent("B5"), QStringList{logged("B5", 6000)});
    sim.clearLog();
    reading(w.get(), "Txt_A10V10", "9.95");
    // The second reading completes the pair: both codes are sent, then words 11 and 14 are read
    // back. The boxes show what the instrument holds, not what was computed.
    EXPECT_EQ(sim.commands(),
              (QStringList{logged("B1", 1879), logged("B5", 6021)} << reads({11, 14})));
    EXPECT_EQ(sim.word(11), 1879);
    EXPECT_EQ(sim.word(14), 6021);
    EXPECT_EQ(box(w.get(), "Txt_A0V10")->text(), "1879");
    EXPECT_EQ(box(w.get(), "Txt_A10V10")->text(), "6021");
    EXPECT_FALSE(highlighted(box(w.get(), "Txt_A10V10")));
    EXPECT_EQ(focused(), "But_A0mA20");
    EXPECT_TRUE(cyan(w.get(), "But_A0mA20"));
    EXPECT_TRUE(boxes.shown().isEmpty());

    // The boxes now hold codes: leaving one again computes nothing.
    sim.clearLog();
    // The box now holds 6021. Taken as a reading in volts it would be far above the limit of 11
    // and bring up a message, so leaving a box may only count while its step is open.
    box(w.get(), "Txt_A10V10")->setFocus();
    button(w.get(), "But_A0mA20")->setFocus();
    EXPECT_TRUE(sim.frames().isEmpty());
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(Calibration6203, OfflineAnOutputStepDrivesNothingAndLeadsNowhere) {
    const QString demoText = QStringLiteral("Demo Modus: es wurde nichts ins Gerät programmiert.");
    for (const bool noPort : {false, true}) {
        SCOPED_TRACE(noPort ? "no port" : "demo mode");
        // One flag per pass, so that both ways of being offline are tested apart. Each pass opens
        // its own window, and the boxes are cleared before it.
        shared().link.g_demo_mode = !noPort;
        shared().link.g_no_port = noPort;
        boxes.clear();
        auto w = open<Frm_6203Initialisieren>();
        boxes.answer(PromptAnswer::Ok);
        click(w.get(), "But_A0V1");
        ASSERT_EQ(boxes.shown().size(), 1);
        EXPECT_EQ(boxes.shown().last().text, demoText);
        EXPECT_FALSE(cyan(w.get(), "Txt_A0V1"));
        // A reading typed all the same leads nowhere.
        reading(w.get(), "Txt_A0V1", "0.050");
        EXPECT_FALSE(cyan(w.get(), "But_A1V1"));
        EXPECT_NE(focused(), "But_A1V1");
        // Still the one message of the button: the reading typed afterwards is ignored without
        // another.
        EXPECT_EQ(boxes.shown().size(), 1);
        EXPECT_TRUE(sim.frames().isEmpty());
    }
}

TEST_F(Calibration6203, AnOutputStepStaysWhereItWasWhenTheLineGoesOffline) {
    auto w = opened<Frm_6203Initialisieren>();
    click(w.get(), "But_A0V10");
    ASSERT_TRUE(cyan(w.get(), "Txt_A0V10"));
    // The zero step was begun online and its code sent. The flag changes only now, so the reading
    // arrives while offline.
    shared().link.g_no_port = true;
    sim.clearLog();
    // The zero reading does not lead on to the full-scale step ...
    reading(w.get(), "Txt_A0V10", "0.05");
    EXPECT_TRUE(cyan(w.get(), "Txt_A0V10"));
    EXPECT_FALSE(cyan(w.get(), "But_A10V10"));
    // ... nor does the full-scale step begin.
    boxes.answer(PromptAnswer::Ok);
    click(w.get(), "But_A10V10");
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown().last().text,
              QStringLiteral("Demo Modus: es wurde nichts ins Gerät programmiert."));
    // The mark stays on the zero box, so the user can repeat the reading once the line is back.
    EXPECT_TRUE(cyan(w.get(), "Txt_A0V10"));
    EXPECT_NE(focused(), "Txt_A10V10");
    EXPECT_TRUE(sim.frames().isEmpty());
}

TEST_F(Calibration6203, AFullScaleReadingTakenOfflineEndsNoStep) {
    auto w = opened<Frm_6203Initialisieren>();
    click(w.get(), "But_A0V10");
    reading(w.get(), "Txt_A0V10", "0.05");
    click(w.get(), "But_A10V10");
    ASSERT_TRUE(cyan(w.get(), "Txt_A10V10"));
    // Both steps were driven online; the line is lost just before the last reading. At this point
    // the codes could be computed but not stored.
    shared().link.g_demo_mode = true;
    sim.clearLog();
    boxes.answer(PromptAnswer::Ok);
    reading(w.get(), "Txt_A10V10", "9.95");
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown().last().text,
              QStringLiteral("Demo Modus: es wurde nichts ins Gerät programmiert."));
    // No codes stand in the boxes as written, and the next range is not due.
    EXPECT_EQ(box(w.get(), "Txt_A0V10")->text(), "0.050");
    EXPECT_EQ(box(w.get(), "Txt_A10V10")->text(), "9.950");
    EXPECT_TRUE(cyan(w.get(), "Txt_A10V10"));
    EXPECT_FALSE(cyan(w.get(), "But_A0mA20"));
    EXPECT_TRUE(sim.frames().isEmpty());
}

TEST_F(Calibration6203, AShortcutTakesTheTypedReadingFirst) {
    auto w = opened<Frm_6203Initialisieren>();
    click(w.get(), "But_A0V10");
    reading(w.get(), "Txt_A0V10", "0.05");
    click(w.get(), "But_A10V10");
    sim.clearLog();
    // Typed without leaving the box, then the 10 V capture by its key.
    QLineEdit* full = box(w.get(), "Txt_A10V10");
    type_into(full, QStringLiteral("9.95"));
    // The key is pressed while the focus is still in the box. The pair of codes has to come first
    // in the log; if the reading waited for the focus to move, the captures would overtake it.
    QTest::keyClick(full, Qt::Key_6, Qt::AltModifier);
    // A button's key presses it a moment later, as a click that shows.
    ASSERT_TRUE(wait_until([&] { return box(w.get(), "Txt_10V10")->text() == "16007"; }));
    EXPECT_EQ(sim.commands(), (QStringList{logged("B1", 1879), logged("B5", 6021)}
                               << reads({11, 14}) << logged("A6", 0) << logged("A6", 0)
                               << logged("A6", 0) << reads({7})));
}

TEST_F(Calibration6203, EnterInAnOutputReadingTakesItAsLeavingDoes) {
    // The frames of the full-scale step, each way the reading is handed in.
    const auto step = [&](const char* typed, bool byEnter) {
        auto w = opened<Frm_6203Initialisieren>();
        click(w.get(), "But_A0mA20");
        reading(w.get(), "Txt_A0mA20", "0.1");
        click(w.get(), "But_A20mA20");
        sim.clearLog();
        QLineEdit* full = box(w.get(), "Txt_A20mA20");
        type_into(full, QString::fromUtf8(typed));
        if (byEnter)
            QTest::keyClick(full, Qt::Key_Return);
        else
            leave(full);
        EXPECT_TRUE(boxes.shown().isEmpty()) << typed;
        return sim.commands();
    };
    const QStringList left = step("19.9", false);
    // Makes sure that the reference is a real pair of codes. Without this, two empty logs would
    // count as equal.
    EXPECT_EQ(sent("B").size(), 2) << left.join(", ").toStdString();
    // A decimal comma and a decimal point have to give the same frames, whether the box is left or
    // Enter is pressed.
    for (const char* typed : {"19.9", "19,9"})
        EXPECT_EQ(step(typed, true), left) << typed;
    EXPECT_EQ(step("19,9", false), left);
}

TEST_F(Calibration6203, TheOneVoltStepMarksItsButton) {
    auto w = opened<Frm_6203Initialisieren>();
    click(w.get(), "But_A0V1");
    reading(w.get(), "Txt_A0V1", "0.02");
    click(w.get(), "But_A1V1");
    // Unlike the other ranges, the mark stays on the full-scale button here while the focus goes
    // to the box.
    EXPECT_TRUE(cyan(w.get(), "But_A1V1"));
    EXPECT_FALSE(cyan(w.get(), "Txt_A1V1"));
    EXPECT_EQ(focused(), "Txt_A1V1");
    sim.clearLog();
    reading(w.get(), "Txt_A1V1", "1.00");
    // The same numbers as in the test of the arithmetic: readings of 0.02 V and 1.00 V give 1816
    // and 6000. This range uses the commands "B0" and "B4".
    EXPECT_EQ(sent("B"), (QStringList{logged("B0", 1816), logged("B4", 6000)}));
}

TEST_F(Calibration6203, TheLastStepEndsWithNothingMarked) {
    auto w = opened<Frm_6203Initialisieren>();
    click(w.get(), "But_A0mA20");
    reading(w.get(), "Txt_A0mA20", "0.1");
    click(w.get(), "But_A20mA20");
    reading(w.get(), "Txt_A20mA20", "20.2");
    // The 20 mA range keeps its zero code in word 12 and its full-scale code in word 15. No range
    // follows it, so no button is left to mark.
    EXPECT_EQ(sim.word(12), 1879);
    EXPECT_EQ(sim.word(15), 6058);
    for (const char* name : {"But_A0mA20", "Txt_A0mA20", "But_A20mA20", "Txt_A20mA20"})
        EXPECT_FALSE(cyan(w.get(), name)) << name;
}

TEST_F(Calibration6203, ReadingsAreHeldToTheirBounds) {
    auto w = opened<Frm_6203Initialisieren>();
    click(w.get(), "But_A0V10");
    boxes.answer(PromptAnswer::Ok);
    // A number above the limit is cut to it and told with one message; the step goes on with
    // 11.000.
    reading(w.get(), "Txt_A0V10", "12");
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text, "Der Wert ist zu hoch, er wird angepasst");
    EXPECT_EQ(boxes.shown()[0].title, "Wertanpassen");
    EXPECT_EQ(box(w.get(), "Txt_A0V10")->text(), "11.000");

    click(w.get(), "But_A10V10");
    sim.clearLog();
    boxes.answer(PromptAnswer::Ok);
    // Text that is no number is replaced by 9.100, a value inside the bounds of the message, but
    // this substitute is not a reading: no code is computed and the step stays open.
    reading(w.get(), "Txt_A10V10", "zehn");
    ASSERT_EQ(boxes.shown().size(), 2);
    EXPECT_EQ(boxes.shown()[1].text, "Es sind nur Werte zwischen 5.00 und 11.00 möglich!");
    EXPECT_EQ(boxes.shown()[1].title, "Falscheingabe");
    EXPECT_EQ(boxes.shown()[1].icon, PromptIcon::Critical);
    EXPECT_EQ(box(w.get(), "Txt_A10V10")->text(), "9.100");
    EXPECT_TRUE(sim.frames().isEmpty()) << "nothing computed from a text";
    // The step stays: a reading typed into the box completes it (tabbing
    // through the substitute changes nothing).
    box(w.get(), "Txt_A10V10")->setFocus();
    button(w.get(), "But_A0mA20")->setFocus();
    EXPECT_TRUE(sim.frames().isEmpty());
    // The number equals the substitute already in the box. What counts is that the user typed it,
    // so it now completes the step and sends both codes.
    reading(w.get(), "Txt_A10V10", "9.1");
    EXPECT_EQ(sent("B").size(), 2);
    EXPECT_EQ(boxes.shown().size(), 2);

    // A reading without its step does nothing.
    enter_text(w.get(), "Txt_A0mA20", "abc");
    EXPECT_EQ(boxes.shown().size(), 2);
    // A reading a little below the bound is taken as it is.
    click(w.get(), "But_A0V1");
    reading(w.get(), "Txt_A0V1", "0.8");
    EXPECT_EQ(boxes.shown().size(), 2);
    EXPECT_EQ(box(w.get(), "Txt_A0V1")->text(), "0.800");
}

TEST_F(Calibration6203, ReadingsThatGiveNoCodesAreRefusedAndNothingIsSent) {
    // Each case names the two buttons, boxes and readings of one range, and the outcome whose text
    // the message has to show.
    const struct {
        const char* zeroButton;
        const char* zeroBox;
        const char* zero;
        const char* fullButton;
        const char* fullBox;
        const char* full;
        OutputCorrection::Outcome outcome;
    } cases[] = {
        {"But_A0mA20", "Txt_A0mA20", "3", "But_A20mA20", "Txt_A20mA20", "3",
         OutputCorrection::Outcome::EqualReadings},
        // A span this small puts the full-scale code far beyond 65535.
        {"But_A0V1", "Txt_A0V1", "0.5", "But_A1V1", "Txt_A1V1", "0.5001",
         OutputCorrection::Outcome::OutOfRange},
    };
    auto w = opened<Frm_6203Initialisieren>();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fullButton);
        boxes.clear();
        click(w.get(), c.zeroButton);
        reading(w.get(), c.zeroBox, c.zero);
        click(w.get(), c.fullButton);
        sim.clearLog();
        boxes.answer(PromptAnswer::Ok);
        reading(w.get(), c.fullBox, c.full);
        ASSERT_EQ(boxes.shown().size(), 1);
        EXPECT_EQ(boxes.shown()[0].title, "Falscheingabe");
        // The text is taken from the outcome, so a message for the wrong reason fails here.
        EXPECT_EQ(boxes.shown()[0].text, output_correction_refusal(c.outcome));
        EXPECT_TRUE(sim.frames().isEmpty());
    }
}

TEST_F(Calibration6203, ACodeTheInstrumentRefusesStopsThePair) {
    shortTimeouts();
    auto w = opened<Frm_6203Initialisieren>();
    click(w.get(), "But_A0V10");
    reading(w.get(), "Txt_A0V10", "0.05");
    click(w.get(), "But_A10V10");
    sim.clearLog();
    // Every try of the link is refused, so the first code fails for good. With fewer faults a
    // retry would succeed and the pair would go on.
    sim.injectFault(SimInstrument::Fault::DeviceError, Link::kAttempts);
    boxes.dismissUnscripted(); // the link's failure box: stay online
    reading(w.get(), "Txt_A10V10", "9.95");
    // Neither the second code nor a read-back after the first was refused;
    // the boxes keep the readings, the step its place.
    EXPECT_EQ(sim.commands(), QStringList(Link::kAttempts, logged("B1", 1879)));
    EXPECT_EQ(box(w.get(), "Txt_A0V10")->text(), "0.050");
    EXPECT_EQ(box(w.get(), "Txt_A10V10")->text(), "9.950");
    EXPECT_FALSE(boxes.shown().isEmpty());
}

TEST_F(Calibration6203, AFailedCodeReadBackShowsTheError) {
    shortTimeouts();
    auto w = opened<Frm_6203Initialisieren>();
    click(w.get(), "But_A0V1");
    reading(w.get(), "Txt_A0V1", "0.02");
    click(w.get(), "But_A1V1");
    // Just the read of word 10 goes unanswered. Both codes were sent before, and word 13 can still
    // be read, so the two boxes differ: an error in one and 6000 in the other.
    never_answer(sim, QStringLiteral("T2"), {10});
    boxes.dismissUnscripted();
    reading(w.get(), "Txt_A1V1", "1.0");
    // The error of the read, not the code that was there before.
    EXPECT_EQ(box(w.get(), "Txt_A0V1")->text(), kTimeout);
    EXPECT_EQ(box(w.get(), "Txt_A1V1")->text(), "6000");
}

TEST_F(Calibration6203, ExitWritesSensorAndPotiAndNeutralValues) {
    auto w = opened<Frm_6203Initialisieren>();
    option(w.get(), "Opt_Ni1000")->click();
    // The poti was checked by the load, so this click clears it and exit writes 0.
    find_child<QCheckBox>(w.get(), "Opt_poti")->click();
    click(w.get(), "But_Beenden");
    // Word 31 is written before word 25. Ni1000 is stored as 2; the 1 of SetUp was Pt1000.
    EXPECT_EQ(written(), (QList<QPair<int, qint32>>{{31, 0}, {25, 2}}));
    const QStringList tail = sim.commands().mid(sim.commands().size() - 3);
    // The neutral values come after the two words, and "T7" ends the log. No unlock follows it
    // here, since the window is done with the instrument.
    EXPECT_EQ(tail, (QStringList{logged("T5", 10000), logged("T6", 0), logged("T7", 0)}));
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(settings().get(k6203Section, kSerialKey), "1500");
}

TEST_F(Calibration6203, TheCloseBoxSavesTheSerialNumberAndWritesNothing) {
    auto w = opened<Frm_6203Initialisieren>();
    // Closing the window this way drops a changed sensor or poti setting, but the serial number is
    // still remembered.
    w->close();
    EXPECT_TRUE(sim.writes().isEmpty());
    EXPECT_TRUE(sim.frames().isEmpty());
    EXPECT_EQ(settings().get(k6203Section, kSerialKey), "1500");
}

TEST_F(Calibration6203, ANumberOutsideTheRangeIsOnlyReplacedWhenAsked) {
    // 4000 lies above the accepted 3000, so the instrument counts as having no number. The
    // proposal is the stored 2000 plus one.
    sim.setWord(0, 4000);
    settings().save(k6203Section, kSerialKey, QStringLiteral("2000"));
    boxes.answer(PromptAnswer::No);
    auto w = open<Frm_6203Initialisieren>();
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].buttons, PromptButtons::YesNo);
    EXPECT_EQ(boxes.shown()[0].text, question(2001));
    EXPECT_TRUE(sent("T3").isEmpty());
    EXPECT_EQ(sim.word(0), 4000);
    // After "Nein" the box shows the last number used and the bar stands at it.
    EXPECT_EQ(box(w.get(), "Txt_Serieno")->text(), "2000");
    EXPECT_EQ(find_child<QScrollBar>(w.get(), "Scr_Serieno")->value(), 2000);
    w->close();
    // After "Nein" the number 2001 was not given away, so the stored one must not move on;
    // otherwise it would be lost for the next instrument.
    EXPECT_EQ(settings().get(k6203Section, kSerialKey), "2000");

    sim.clearLog();
    // Word 0 still holds 4000, so opening again asks the same question. This time the number is
    // sent, read back, shared and then stored as the last one used.
    boxes.answer(PromptAnswer::Yes);
    auto again = open<Frm_6203Initialisieren>();
    EXPECT_EQ(sent("T3"), QStringList{logged("T3", 2001)});
    EXPECT_EQ(sim.word(0), 2001);
    EXPECT_EQ(box(again.get(), "Txt_Serieno")->text(), "2001");
    EXPECT_EQ(shared().calibration.g_serial_number, 2001);
    again->close();
    EXPECT_EQ(settings().get(k6203Section, kSerialKey), "2001");
}

TEST_F(Calibration6203, AStoredNumberThatIsNoneCountsAsOneHundred) {
    for (const char* stored : {"7000", "abc", "-5"}) {
        // Set back in each pass, because the one before has given the instrument 101, which would
        // be accepted without a question.
        sim.setWord(0, 0);
        sim.clearLog();
        settings().save(k6203Section, kSerialKey, QString::fromLatin1(stored));
        boxes.answer(PromptAnswer::Yes);
        auto w = open<Frm_6203Initialisieren>();
        // None of the three texts is a usable number, so counting starts from 100 and the first
        // number given is 101.
        EXPECT_EQ(sent("T3"), QStringList{logged("T3", 101)}) << stored;
        w->close();
        EXPECT_EQ(settings().get(k6203Section, kSerialKey), "101") << stored;
    }
}

TEST_F(Calibration6203, WithoutAPortNothingIsGivenOrStored) {
    shared().link.g_no_port = true;
    auto w = open<Frm_6203Initialisieren>();
    // No number could be read, yet this must not pass for an instrument without one: no question
    // comes up and nothing is stored at closing.
    EXPECT_TRUE(boxes.shown().isEmpty());
    w->close();
    EXPECT_FALSE(settings().contains(k6203Section, kSerialKey));
}

TEST_F(Calibration6203, AFailedSerialReadChangesNoStoredNumber) {
    shortTimeouts();
    // The read of word 0 alone stays unanswered. A failed read is not a missing number, so no new
    // one is offered or sent, and closing leaves the settings without an entry.
    never_answer(sim, QStringLiteral("T2"), {0});
    boxes.dismissUnscripted();
    auto w = open<Frm_6203Initialisieren>();
    EXPECT_EQ(box(w.get(), "Txt_Serieno")->text(), kTimeout);
    EXPECT_TRUE(sent("T3").isEmpty());
    EXPECT_EQ(find_child<QScrollBar>(w.get(), "Scr_Serieno")->value(), 0);
    // The bar stays usable, so a number can still be given by hand after the error.
    EXPECT_TRUE(find_child<QScrollBar>(w.get(), "Scr_Serieno")->isEnabled());
    w->close();
    EXPECT_FALSE(settings().contains(k6203Section, kSerialKey));
}

TEST_F(Calibration6203, TheScrollBarGivesANumber) {
    auto w = opened<Frm_6203Initialisieren>();
    auto* bar = find_child<QScrollBar>(w.get(), "Scr_Serieno");
    // Moving the bar gives the number at once: it is sent with "T3" and read back, and the box
    // shows the answer. 2222 lies within 100 to 3000, and closing stores it as the last number
    // used.
    bar->setValue(2222);
    EXPECT_EQ(sim.commands(), QStringList{logged("T3", 2222)} << reads({0}));
    EXPECT_EQ(box(w.get(), "Txt_Serieno")->text(), "2222");
    EXPECT_TRUE(highlighted(box(w.get(), "Txt_Serieno")));
    EXPECT_EQ(shared().calibration.g_serial_number, 2222);
    EXPECT_TRUE(bar->isEnabled());
    w->close();
    EXPECT_EQ(settings().get(k6203Section, kSerialKey), "2222");
}

} // namespace
