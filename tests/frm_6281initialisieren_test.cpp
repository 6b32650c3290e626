/*
 * Drives the V6281/R6573 configuration window against a simulated instrument and checks three
 * things: the commands sent, the text and state of the widgets, and the prompts shown. A test
 * first presets instrument words, simulator handlers and prompt answers, then opens the window,
 * whose opening reads the words, and then clicks or types. In the command log, "T0" selects a
 * word, "T1" writes it and "T2" reads it, so the order of entries carries meaning. Simulator,
 * prompt recorder and settings are shared between the steps of a test, so logs are cleared
 * wherever an exact list is expected.
 */
#include "common/config.h"
#include "common/settings.h"
#include "common/shared.h"
#include "common/texts.h"
#include "common/window_registry.h"
#include "instruments/display/frm_6281initialisieren.h"
#include "support/calibration_checks.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

// Gives each test an instrument whose words the opening accepts unchanged. A test that needs
// another state overwrites single words before it opens the window, because the opening is what
// reads them.
class Calibration6281 : public CalibrationChecksTest {
protected:
    // The base set-up has to run first, since the simulator used below is inherited. The words
    // chosen here decide many later expectations, for example serial number 4711 and logo 1, so
    // changing one affects tests far below.
    void SetUp() override {
        CalibrationChecksTest::SetUp();
        assign_shared_texts(1);
        // A calibrated V6281 with firmware 2.21 and valid settings.
        sim.setWord(0, 0x6281);
        sim.setWord(1, 0x0001);
        // Words 2 to 5 become 382 to 385 and words 6 to 9 become 15306 to 15309. None is -1, the
        // value that the opening takes as erased and replaces.
        for (int w = 2; w <= 5; ++w)
            sim.setWord(w, 380 + w);
        for (int w = 6; w <= 9; ++w)
            sim.setWord(w, 15300 + w);
        sim.setWord(14, 26000);
        // 56000 is above 32767, so it shows as 56000 only if the window treats the 16-bit word as
        // unsigned.
        sim.setWord(15, 56000);
        sim.setWord(19, 0);
        sim.setWord(20, 1000);
        sim.setWord(21, 400);
        sim.setWord(22, 2000);
        sim.setWord(23, 1000);
        // The hexadecimal digits are the version digits: 0x221 is shown as V2.21. It is also the
        // firmware here that selects the higher pair of output set points.
        sim.setWord(24, 0x221);
        // One step is 0.065536, so 153 steps show as 10.0270.
        sim.setWord(26, 153);
        sim.setWord(27, 4);
        // The gain is stored in hundredths: 100 shows as 1.00.
        sim.setWord(31, 100);
        // With all three option bits clear, the window starts with the "no" side of each option
        // pair selected.
        sim.setWord(39, 0);
        sim.setWord(132, 4711);
        sim.setWord(133, 1);
    }

    static QRadioButton* option(QWidget* w, const char* name) {
        return find_child<QRadioButton>(w, QString::fromUtf8(name));
    }
    // Lists the selected words in log order. Reading and writing both begin with "T0", so a word
    // that is read and then written back appears twice in a row.
    QStringList addresses() const {
        QStringList out;
        for (const SimFrame& f : sim.frames())
            if (f.command == QStringLiteral("T0"))
                out << QString::number(f.value);
        return out;
    }
};

// Presets words outside their limits and checks the whole opening: order of access, replaced
// values, and what the widgets show afterwards.
TEST_F(Calibration6281, OpeningReadsInOrderAndRepairsWhatLiesOutside) {
    sim.setWord(0, 0x6573);
    sim.setWord(133, 2);
    // 40000 does not fit a signed 16-bit number, so this also checks that the serial number is not
    // shown as negative.
    sim.setWord(132, 40000);
    sim.setWord(1, 0x4000); // external converter, four digits
    sim.setWord(39, 0b101); // limit contacts and Modbus, no USB
    sim.setWord(2, -1);     // erased
    sim.setWord(3, 0);      // a stored 0 stays
    sim.setWord(8, -1);
    sim.setWord(19, 12000);
    sim.setWord(20, -2500);
    sim.setWord(21, 2500);
    sim.setWord(22, -5);
    sim.setWord(23, 2000);
    sim.setWord(26, -1);
    sim.setWord(27, 100);
    // 1001 is just one above the highest gain that the opening keeps, which is 1000.
    sim.setWord(31, 1001);
    auto w = open<Frm_6281Initialisieren>();

    EXPECT_EQ(sim.commands().first(), unlock());
    // Words 1 and 39 are each visited twice without being written. The later pairs are a read
    // followed by a write: 19 to 23 and 27 are written on every opening tested here, while 2, 8,
    // 26 and 31 are written only because their values were not acceptable.
    EXPECT_EQ(addresses(), QStringList({"0",  "133", "132", "1",  "39", "1",  "39", "2",  "2",
                                        "3",  "4",   "5",   "6",  "7",  "8",  "8",  "9",  "14",
                                        "15", "19",  "19",  "20", "20", "21", "21", "22", "22",
                                        "23", "23",  "24",  "26", "26", "27", "27", "31", "31"}));
    // Two kinds of repair are mixed here. Words 19 to 23 move to the nearest limit, such as 12000
    // to 9999 or -5 to 0. Words 2, 8, 26, 27 and 31 get a fixed default instead, so a gain of 1001
    // becomes 100 and not 1000.
    const QList<QPair<int, qint32>> expected{{2, 400},   {8, 15000}, {19, 9999}, {20, -1999},
                                             {21, 2000}, {22, 0},    {23, 1000}, {26, 153},
                                             {27, 4},    {31, 100}};
    // Address and value are compared as ordered pairs, so an extra write, a missing one or a
    // changed order fails the test.
    QList<QPair<int, qint32>> written;
    for (const SimWrite& s : sim.writes())
        written << qMakePair(s.address, s.value);
    EXPECT_EQ(written, expected);
    // "T7" belongs to the exit button; the opening must not send it.
    EXPECT_FALSE(sim.commands().contains(logged("T7", 0)));

    EXPECT_TRUE(option(w.get(), "Opt_6573")->isChecked());
    EXPECT_FALSE(option(w.get(), "Opt_6281")->isChecked());
    EXPECT_TRUE(option(w.get(), "Opt_Drell")->isChecked());
    EXPECT_TRUE(option(w.get(), "Opt_ADCEXT")->isChecked());
    EXPECT_TRUE(option(w.get(), "Opt_4Digit")->isChecked());
    EXPECT_TRUE(option(w.get(), "Opt_GW")->isChecked());
    EXPECT_TRUE(option(w.get(), "opt_noUSB")->isChecked());
    EXPECT_TRUE(option(w.get(), "Opt_Modbus")->isChecked());
    EXPECT_EQ(box(w.get(), "Txt_Serial")->text(), QStringLiteral("40000")); // unsigned
    EXPECT_EQ(box(w.get(), "Txt_0V1")->text(), QStringLiteral("400"));
    // The replaced value is marked in its box, so the user can tell that 400 did not come from the
    // instrument.
    EXPECT_TRUE(highlighted(box(w.get(), "Txt_0V1")));
    EXPECT_EQ(box(w.get(), "Txt_0V10")->text(), QStringLiteral("0"));
    EXPECT_EQ(box(w.get(), "Txt_1C300")->text(), QStringLiteral("15000"));
    EXPECT_EQ(box(w.get(), "Txt_MinI")->text(), QStringLiteral("26000"));
    EXPECT_EQ(box(w.get(), "Txt_MaxI")->text(), QStringLiteral("56000")); // a code is unsigned
    EXPECT_EQ(find_child<QLabel>(w.get(), "Lbl_FW")->text(), QStringLiteral("FW: V2.21"));
    EXPECT_EQ(shared().instrument.g_firmware_version, 0x221);
    EXPECT_EQ(box(w.get(), "Txt_Tmin")->text(), QStringLiteral("10.0270"));
    EXPECT_EQ(box(w.get(), "Txt_Gain931")->text(), QStringLiteral("1.00"));
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(Calibration6281, ValidWordsAreWrittenBackAsTheyAre) {
    auto w = open<Frm_6281Initialisieren>();
    QList<QPair<int, qint32>> written;
    for (const SimWrite& s : sim.writes())
        written << qMakePair(s.address, s.value);
    // Even valid words 19 to 23 and 27 are written back, with the value they had. Words 2 to 9, 26
    // and 31 are absent because they are written only when replaced.
    EXPECT_EQ(written, (QList<QPair<int, qint32>>{
                           {19, 0}, {20, 1000}, {21, 400}, {22, 2000}, {23, 1000}, {27, 4}}));
    EXPECT_TRUE(option(w.get(), "Opt_6281")->isChecked());
    EXPECT_TRUE(option(w.get(), "Opt_Vornix")->isChecked());
    EXPECT_EQ(box(w.get(), "Txt_Gain931")->text(), QStringLiteral("1.00"));
}

// A gain that could not be read must not be mistaken for a bad one: no default is written and the
// box stays empty.
TEST_F(Calibration6281, AFailedGainReadEndsTheOpening) {
    shortTimeouts();
    sim.onCommand(QStringLiteral("T2"), [this](const SimFrame&) -> std::optional<SimReply> {
        // "T2" carries no address, so the handler asks which word was selected last. For the
        // others it returns nullopt, which leaves the simulator's normal answer in place and lets
        // the opening get as far as the gain.
        if (sim.selectedAddress() == 31)
            return SimReply::none();
        return std::nullopt;
    });
    boxes.answer(PromptAnswer::Cancel); // the link's offer of demo mode
    auto w = open<Frm_6281Initialisieren>();
    // Shows that the opening did reach its writes; without this the next line would have no last
    // entry to look at.
    EXPECT_FALSE(sim.writes().isEmpty());
    EXPECT_NE(sim.writes().last().address, 31);
    EXPECT_EQ(box(w.get(), "Txt_Gain931")->text(), QString());
}

TEST_F(Calibration6281, DemoModeShowsFirmware210AndAsksAtEveryTypeClick) {
    shared().link.g_demo_mode = true;
    auto w = open<Frm_6281Initialisieren>();
    EXPECT_TRUE(sim.frames().isEmpty());
    EXPECT_FALSE(option(w.get(), "Opt_6281")->isChecked());
    EXPECT_FALSE(option(w.get(), "Opt_6573")->isChecked());
    for (const char* logo : {"Opt_Vornix", "Opt_Drell", "Opt_Quilbendo"})
        EXPECT_FALSE(option(w.get(), logo)->isChecked()) << logo;
    EXPECT_EQ(find_child<QLabel>(w.get(), "Lbl_FW")->text(), QStringLiteral("FW: Demo"));
    EXPECT_EQ(box(w.get(), "Txt_0V1")->text(), QStringLiteral("Demo"));
    EXPECT_EQ(box(w.get(), "Txt_MinI")->text(), QStringLiteral("Demo"));
    // 0.6554 is ten steps of 0.065536.
    EXPECT_EQ(box(w.get(), "Txt_Tmin")->text(), QStringLiteral("0.6554"));

    // Every type click asks: the demo read of the type is 2.
    for (const char* type : {"Opt_6281", "Opt_6281"}) {
        // The answer has to be queued before the click, because the prompt is answered while the
        // click is still being handled. Clicking the same type twice shows that answering No does
        // not silence the next question.
        boxes.answer(PromptAnswer::No);
        click(w.get(), type);
    }
    EXPECT_EQ(boxes.texts().count(QStringLiteral("Wurde der Gerätetyp (Anzeige/pH/LW) umgestellt? "
                                                 "-> Ja führt Factory Reset aus!")),
              2);
}

// Walks through the window's own step table, so button, command, word and box are checked as one
// set. The simulator plays the instrument by storing a new value when the capture command arrives.
TEST_F(Calibration6281, EachCaptureStepSendsItsCommandAndShowsTheStoredWord) {
    auto w = opened<Frm_6281Initialisieren>();
    const QList<CaptureStep>& steps = Frm_6281Initialisieren::capture_steps();
    ASSERT_EQ(steps.size(), 8);
    for (int i = 0; i < steps.size(); ++i) {
        const CaptureStep& step = steps[i];
        // Each step gets its own number, 1000, 1111, 1222 and so on, so a value that lands in the
        // wrong box is noticed.
        const qint32 measured = 1000 + 111 * i;
        // Word and value are captured by copy, as the handler stays registered after this pass of
        // the loop. The empty reply lets the simulator answer normally, so the following "T0" and
        // "T2" fetch the value just stored.
        sim.onCommand(QString::fromLatin1(step.command),
                      [this, word = step.word, measured](const SimFrame&) {
                          sim.setWord(word, measured);
                          return std::optional<SimReply>();
                      });
        sim.clearLog();
        click(w.get(), QString::fromUtf8(step.button));
        EXPECT_EQ(sim.commands(),
                  QStringList({logged(step.command, 0), logged("T0", step.word), logged("T2", 0)}))
            << step.button;
        QLineEdit* b = box(w.get(), step.box);
        EXPECT_EQ(b->text(), QString::number(measured)) << step.button;
        EXPECT_TRUE(highlighted(b)) << step.button;
        // After each step the focus moves to the next button, and after the eighth to the first
        // button of the current output.
        const char* next = i + 1 < steps.size() ? steps[i + 1].button : "But_MinI";
        EXPECT_EQ(QApplication::focusWidget()->objectName(), QString::fromUtf8(next));
    }
    // The steps run in the order of the buttons' numbers: 1 to 6, then 7 and 8.
    QStringList commands;
    for (const CaptureStep& s : steps)
        commands << QString::fromLatin1(s.command);
    // The command digits do not rise evenly: "A3" comes before "A2" and "A8" before "A7". Sorting
    // the table by command would break the sequence.
    EXPECT_EQ(commands, QStringList({"A0", "A1", "A3", "A2", "A5", "A6", "A8", "A7"}));
    EXPECT_TRUE(boxes.shown().isEmpty());
}

// When the capture command gets no reply, the word is not read, because it would still hold the
// old value and look like a fresh measurement. The box shows the error text without the mark of a
// captured value.
TEST_F(Calibration6281, AFailedCaptureShowsItsErrorAndReadsNothing) {
    auto w = opened<Frm_6281Initialisieren>();
    shortTimeouts();
    sim.onCommand(QStringLiteral("A1"), [](const SimFrame&) { return SimReply::none(); });
    boxes.answer(PromptAnswer::Cancel);
    auto* button = find_child<QPushButton>(w.get(), "But_0V10");
    // The button gets the focus beforehand, so the last check can tell that it stayed there.
    button->setFocus();
    click(w.get(), "But_0V10");
    EXPECT_FALSE(sim.commands().contains(logged("T0", 3)));
    EXPECT_EQ(box(w.get(), "Txt_0V10")->text(), QStringLiteral("Fehler Timeout Kommunikation"));
    EXPECT_FALSE(highlighted(box(w.get(), "Txt_0V10")));
    EXPECT_EQ(QApplication::focusWidget(), button); // the next step waits
}

// The pair of set points depends on the firmware word: 0x220 and 0x107 give 8300 and 17500, 0x221
// gives 27000 and 58000. The word is read on opening, hence a new window for each case.
TEST_F(Calibration6281, SetPointsFollowTheFirmwareRead) {
    const struct {
        qint32 firmware;
        qint32 low, high;
    } cases[] = {{0x220, 8300, 17500}, {0x221, 27000, 58000}, {0x107, 8300, 17500}};
    for (const auto& c : cases) {
        sim.setWord(24, c.firmware);
        auto w = opened<Frm_6281Initialisieren>();
        click(w.get(), "But_MinI");
        // The high button stays disabled until a low reading is accepted, so a reading has to be
        // typed between the two clicks.
        enter_text(w.get(), "Txt_MinI", "1");
        click(w.get(), "But_MaxI");
        EXPECT_EQ(sim.commands(), QStringList({logged("A4", c.low), logged("A9", c.high)}))
            << c.firmware;
        w->close();
    }
}

// Follows the full correction: drive the low code, type its reading, drive the high code, type its
// reading, then the corrected codes are sent.
TEST_F(Calibration6281, CurrentOutputIsCorrectedFromTwoReadings) {
    auto w = opened<Frm_6281Initialisieren>();
    ASSERT_FALSE(find_child<QPushButton>(w.get(), "But_MaxI")->isEnabled());
    click(w.get(), "But_MinI");
    EXPECT_EQ(sim.commands(), QStringList({logged("A4", 27000)}));
    QLineEdit* low = box(w.get(), "Txt_MinI");
    EXPECT_TRUE(low->isEnabled());
    EXPECT_TRUE(low->hasFocus());
    EXPECT_EQ(low->text(), QString());
    EXPECT_FALSE(find_child<QPushButton>(w.get(), "But_MinI")->isEnabled());

    enter_text(low, "1.5");
    EXPECT_EQ(low->text(), QStringLiteral("1.5000"));
    EXPECT_TRUE(find_child<QPushButton>(w.get(), "But_MaxI")->hasFocus());
    click(w.get(), "But_MaxI");
    EXPECT_EQ(sim.commands().last(), logged("A9", 58000));
    QLineEdit* high = box(w.get(), "Txt_MaxI");
    EXPECT_TRUE(high->hasFocus());

    enter_text(high, "21");
    // The codes lie on the straight line through both readings. The slope is (58000 - 27000) / (21
    // - 1.5), about 1589.74 per unit. For an output of 1 the low code is 27000 - 0.5 * 1589.74, or
    // 26205, and for 20 the high code is 58000 - 1589.74, or 56410.
    EXPECT_EQ(sim.commands(), QStringList({logged("A4", 27000), logged("A9", 58000),
                                           logged("A4", 26205), logged("A9", 56410)}));
    EXPECT_TRUE(find_child<QPushButton>(w.get(), "But_Beenden")->hasFocus());
    EXPECT_TRUE(find_child<QPushButton>(w.get(), "But_MinI")->isEnabled());
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(Calibration6281, ReadingsThatGiveNoCodesAreRefusedAndNothingIsSent) {
    auto w = opened<Frm_6281Initialisieren>();
    const OutputRowNames row{"But_MinI", "Txt_MinI", "But_MaxI", "Txt_MaxI"};
    // Equal readings give no slope, as the divisor would be zero.
    expect_no_codes(w.get(), row, "12", "12", kEqualReadingsText);
    // Readings of 1 and 1.5 give a slope of 62000 per unit. The high code for 20 would be 58000 +
    // 18.5 * 62000, far beyond a 16-bit word.
    expect_no_codes(w.get(), row, "1", "1.5", kCodeOutOfRangeText);
}

// A number outside 0 to 25 is moved to the limit with a notice, and the sequence goes on. This
// differs from text, which is thrown away.
TEST_F(Calibration6281, ReadingsAreBounded) {
    const struct {
        const char* typed;
        const char* shown;
        const char* message;
    } cases[] = {
        {"30", "25.0000", "Der Wert ist zu hoch, er wird angepasst"},
        {"-1", "0.0000", "Der Wert ist zu klein, er wird angepasst"},
    };
    for (const auto& c : cases) {
        auto w = opened<Frm_6281Initialisieren>();
        // Prompts are cleared in each pass, so the count of one below covers this case alone.
        boxes.clear();
        click(w.get(), "But_MinI");
        boxes.answer(PromptAnswer::Ok);
        enter_text(w.get(), "Txt_MinI", c.typed);
        EXPECT_EQ(box(w.get(), "Txt_MinI")->text(), QString::fromUtf8(c.shown));
        ASSERT_EQ(boxes.shown().size(), 1);
        EXPECT_EQ(boxes.shown()[0].text, QString::fromUtf8(c.message));
        EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("Wertanpassen"));
        EXPECT_EQ(boxes.shown()[0].icon, PromptIcon::Information);
        // The bounded reading is the one used.
        EXPECT_TRUE(find_child<QPushButton>(w.get(), "But_MaxI")->isEnabled());
        w->close();
    }
}

// Text that is no number empties the box and computes nothing, whether it is typed as the low or
// as the high reading.
TEST_F(Calibration6281, ATextIsNoReading) {
    auto w = opened<Frm_6281Initialisieren>();
    click(w.get(), "But_MinI");
    boxes.answer(PromptAnswer::Ok);
    enter_text(w.get(), "Txt_MinI", "abc");
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text,
              QStringLiteral("Es sind nur Werte zwischen 0.00 und 20.00 möglich!"));
    EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("Falscheingabe"));
    EXPECT_EQ(boxes.shown()[0].icon, PromptIcon::Critical);
    EXPECT_EQ(box(w.get(), "Txt_MinI")->text(), QString());
    // The high set point cannot be driven from it; the low one again.
    EXPECT_FALSE(find_child<QPushButton>(w.get(), "But_MaxI")->isEnabled());
    EXPECT_TRUE(find_child<QPushButton>(w.get(), "But_MinI")->isEnabled());
    EXPECT_EQ(sim.commands(), QStringList({logged("A4", 27000)}));

    // A text as the high reading computes nothing.
    enter_text(w.get(), "Txt_MinI", "1.5");
    click(w.get(), "But_MaxI");
    sim.clearLog();
    boxes.answer(PromptAnswer::Ok);
    enter_text(w.get(), "Txt_MaxI", "zwanzig");
    EXPECT_TRUE(sim.frames().isEmpty());
    EXPECT_EQ(boxes.shown().last().title, QStringLiteral("Falscheingabe"));
    EXPECT_EQ(box(w.get(), "Txt_MaxI")->text(), QString());
}

// A QLineEdit reports the end of editing both on Return and on losing focus, and taking the
// reading moves the focus. Each set point must still be sent only once.
TEST_F(Calibration6281, EnterTakesAReadingOnceAndMovesOn) {
    auto w = opened<Frm_6281Initialisieren>();
    click(w.get(), "But_MinI");
    QLineEdit* low = box(w.get(), "Txt_MinI");
    type_into(low, "1.5");
    QTest::keyClick(low, Qt::Key_Return);
    // Enter in the low reading drives the high set point at once.
    EXPECT_EQ(sim.commands(), QStringList({logged("A4", 27000), logged("A9", 58000)}));
    QLineEdit* high = box(w.get(), "Txt_MaxI");
    EXPECT_TRUE(high->hasFocus());
    type_into(high, "21");
    QTest::keyClick(high, Qt::Key_Return);
    // Lets pending events run first, so a late second handling of the reading would show up in the
    // log.
    QApplication::processEvents();
    EXPECT_EQ(sim.commands(), QStringList({logged("A4", 27000), logged("A9", 58000),
                                           logged("A4", 26205), logged("A9", 56410)}));
    // Once the codes are sent, the high step is locked again; a new correction starts with the low
    // button.
    EXPECT_FALSE(find_child<QPushButton>(w.get(), "But_MaxI")->isEnabled());
    // Escape empties a reading box.
    QTest::keyClick(high, Qt::Key_Escape);
    EXPECT_EQ(high->text(), QString());
    EXPECT_TRUE(w->isVisible());
}

TEST_F(Calibration6281, ChangingTheTypeAsksForAFactoryReset) {
    const struct {
        PromptAnswer answer;
        bool reset;
    } cases[] = {{PromptAnswer::Yes, true}, {PromptAnswer::No, false}};
    for (const auto& c : cases) {
        // The previous pass leaves the other type in the word, so it is put back before the window
        // reads it.
        sim.setWord(0, 0x6281);
        auto w = opened<Frm_6281Initialisieren>();
        expect_type_change(w.get(), "Opt_6573", 0x6573, c.answer, c.reset);
    }
    // The type the instrument already holds is neither written nor asked about.
    auto w = opened<Frm_6281Initialisieren>();
    // This relies on the last pass having stored 0x6573 although its answer was No: the answer
    // decides about the reset, not about the type.
    expect_type_kept(w.get(), "Opt_6573");
}

TEST_F(Calibration6281, FactoryResetButtonAsksNothing) {
    auto w = opened<Frm_6281Initialisieren>();
    click(w.get(), "But_Standartwerte");
    EXPECT_EQ(sim.commands(), QStringList({logged("TD", 0)}));
    EXPECT_TRUE(boxes.shown().isEmpty());
}

// Each option is one bit in a shared word, so the window reads the word, changes its bit and
// writes it back. Opt_4Digit turns 0xC003 into 0x4003: only 0x8000 is cleared, while the converter
// bit 0x4000 and the low bits survive.
TEST_F(Calibration6281, LogoAndOptionBitsChangeOneThingEach) {
    const struct {
        const char* option;
        int word;
        qint32 before, after;
    } cases[] = {
        {"Opt_ADCEXT", 1, 0x0003, 0x4003}, {"Opt_ADCINT", 1, 0x4003, 0x0003},
        {"Opt_5Digit", 1, 0x0003, 0x8003}, {"Opt_4Digit", 1, 0xC003, 0x4003},
        {"Opt_GW", 39, 0b110, 0b111},      {"Opt_noGW", 39, 0b111, 0b110},
        {"Opt_USB", 39, 0b101, 0b111},     {"opt_noUSB", 39, 0b111, 0b101},
        {"Opt_Modbus", 39, 0b011, 0b111},  {"Opt_noModbus", 39, 0b111, 0b011},
    };
    auto w = opened<Frm_6281Initialisieren>();
    for (const auto& c : cases) {
        // The word is changed behind the window's back. A window that worked from the value read
        // on opening would write the wrong result.
        sim.setWord(c.word, c.before);
        sim.clearLog();
        click(w.get(), QString::fromUtf8(c.option));
        // The instrument is open since the window opened: no "T8" of its own.
        EXPECT_EQ(sim.commands(), QStringList({logged("T0", c.word), logged("T2", 0),
                                               logged("T0", c.word), logged("T1", c.after)}))
            << c.option;
        // The mask compares the sixteen stored bits, so 0x8003 matches even if the word comes back
        // as a negative number.
        EXPECT_EQ(sim.word(c.word) & 0xFFFF, c.after) << c.option;
        EXPECT_TRUE(option(w.get(), c.option)->isChecked()) << c.option;
    }
    // The logo fills a word of its own, so it is written without reading first. The instrument
    // starts with logo 1, which is why Opt_Vornix comes last: that way each click is a change.
    for (const auto& [name, logo] :
         {std::pair{"Opt_Drell", 2}, std::pair{"Opt_Quilbendo", 3}, std::pair{"Opt_Vornix", 1}}) {
        sim.clearLog();
        click(w.get(), name);
        EXPECT_EQ(sim.commands(), QStringList({logged("T0", 133), logged("T1", logo)})) << name;
    }
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(Calibration6281, AnOptionThatCouldNotBeWrittenShowsWhatTheInstrumentHolds) {
    auto w = opened<Frm_6281Initialisieren>();
    ASSERT_TRUE(option(w.get(), "opt_noUSB")->isChecked());
    shortTimeouts();
    // The failure is in the read that precedes the write. Without the current word the other bits
    // are unknown, so nothing may be written.
    sim.onCommand(QStringLiteral("T2"), [](const SimFrame&) { return SimReply::none(); });
    boxes.answer(PromptAnswer::Cancel); // the link's offer of demo mode
    boxes.answer(PromptAnswer::Ok);     // the communication error
    click(w.get(), "Opt_USB");
    EXPECT_TRUE(sim.writes().isEmpty());
    EXPECT_TRUE(option(w.get(), "opt_noUSB")->isChecked());
    EXPECT_FALSE(option(w.get(), "Opt_USB")->isChecked());
    EXPECT_EQ(boxes.shown().last().title, QStringLiteral("Fehler Kommunikation"));
}

// Typing only checks the number and the button sends it. A refused entry brings back the last
// valid number, a fraction is cut off (12.5 becomes 12), and closing the window stores the number
// in the settings.
TEST_F(Calibration6281, SerialNumberIsTakenWhenValidAndSetByItsButton) {
    sim.setWord(132, 40000);
    auto w = opened<Frm_6281Initialisieren>();
    // As read, unsigned: typed back as shown it stays.
    click(w.get(), "But_Serial_set");
    // Setting the serial number needs the unlock command first, unlike the option bits and the
    // gain.
    EXPECT_EQ(sim.commands(), QStringList({unlock(), logged("T0", 132), logged("T1", 40000)}));

    for (const char* refused : {"-1", "65536", "Nr. 5"}) {
        boxes.answer(PromptAnswer::Ok);
        enter_text(w.get(), "Txt_Serial", refused);
        EXPECT_EQ(boxes.shown().last().text,
                  QStringLiteral("Es sind nur Serienummern von 0 bis 65535 möglich!"))
            << refused;
        EXPECT_EQ(box(w.get(), "Txt_Serial")->text(), QStringLiteral("40000")) << refused;
    }
    enter_text(w.get(), "Txt_Serial", "12.5");
    EXPECT_EQ(box(w.get(), "Txt_Serial")->text(), QStringLiteral("12"));
    sim.clearLog();
    click(w.get(), "But_Serial_set");
    EXPECT_EQ(sim.commands(), QStringList({unlock(), logged("T0", 132), logged("T1", 12)}));
    w->close();
    EXPECT_EQ(settings().get("V6281Initialisieren", "Serienummer"), QStringLiteral("12"));
    // Three prompts for three refused entries: shortening 12.5 to 12 raises none.
    EXPECT_EQ(boxes.shown().size(), 3);
}

TEST_F(Calibration6281, WithoutASerialNumberNothingIsSetOrStored) {
    shortTimeouts();
    sim.onCommand(QStringLiteral("T2"), [this](const SimFrame&) -> std::optional<SimReply> {
        if (sim.selectedAddress() == 132)
            return SimReply::none();
        return std::nullopt;
    });
    boxes.answer(PromptAnswer::Cancel);
    auto w = opened<Frm_6281Initialisieren>();
    // The box now holds an error text. It must reach neither the instrument through the button nor
    // the settings on closing.
    EXPECT_EQ(box(w.get(), "Txt_Serial")->text(), QStringLiteral("Fehler Timeout Kommunikation"));
    click(w.get(), "But_Serial_set");
    EXPECT_TRUE(sim.frames().isEmpty());
    w->close();
    EXPECT_FALSE(settings().contains("V6281Initialisieren", "Serienummer"));
}

// The entry is limited to 0.10 to 326.00, divided by 0.065536 and cut to whole steps; the box then
// shows the time of those steps. 10 gives 152.59, so 152 is written and 9.9615 shown. 0.05 is
// raised to 0.10, which gives 1 step and shows 0.0655.
TEST_F(Calibration6281, MinimumTimeIsBoundedAndWrittenInSteps) {
    const struct {
        const char* typed;
        const char* message; // nullptr: none
        // Empty when the entry must not send anything at all.
        std::optional<qint32> word;
        const char* shown;
    } cases[] = {
        {"10", nullptr, 152, "9.9615"},
        {"1000", "Der Wert ist zu hoch, er wird angepasst", 4974, "325.9761"},
        {"0.05", "Der Wert ist zu klein, er wird angepasst", 1, "0.0655"},
        {"abc", "Es sind nur Werte zwischen 0.10 und 326.00 möglich!", std::nullopt, "0.6554"},
    };
    auto w = opened<Frm_6281Initialisieren>();
    for (const auto& c : cases) {
        sim.clearLog();
        boxes.clear();
        if (c.message)
            boxes.answer(PromptAnswer::Ok);
        enter_text(w.get(), "Txt_Tmin", c.typed);
        if (c.word) {
            EXPECT_EQ(sim.commands(),
                      QStringList({unlock(), logged("T0", 26), logged("T1", *c.word)}))
                << c.typed;
        } else {
            EXPECT_TRUE(sim.frames().isEmpty()) << c.typed;
        }
        EXPECT_EQ(box(w.get(), "Txt_Tmin")->text(), QString::fromUtf8(c.shown)) << c.typed;
        if (c.message) {
            ASSERT_EQ(boxes.shown().size(), 1) << c.typed;
            EXPECT_EQ(boxes.shown()[0].text, QString::fromUtf8(c.message));
        } else {
            EXPECT_TRUE(boxes.shown().isEmpty()) << c.typed;
        }
    }
}

// Entry and opening have to agree on the limits, or a gain accepted here would be replaced the
// next time. 2.5 is stored as 250, and the highest, 10, as 1000.
TEST_F(Calibration6281, SecondRangeGainAcceptsWhatTheNextOpeningKeeps) {
    auto w = opened<Frm_6281Initialisieren>();
    enter_text(w.get(), "Txt_Gain931", "2.5");
    EXPECT_EQ(sim.commands(), QStringList({logged("T0", 31), logged("T1", 250)}));
    EXPECT_EQ(box(w.get(), "Txt_Gain931")->text(), QStringLiteral("2.50"));

    // 10.01 would be replaced at the next opening: it is not taken.
    for (const char* refused : {"10.01", "0", "x"}) {
        sim.clearLog();
        boxes.answer(PromptAnswer::Ok);
        enter_text(w.get(), "Txt_Gain931", refused);
        // A refused gain is not merely ignored: the default 100 is written to the instrument, and
        // the box shows it as 1.
        EXPECT_EQ(sim.commands(), QStringList({logged("T0", 31), logged("T1", 100)})) << refused;
        EXPECT_EQ(box(w.get(), "Txt_Gain931")->text(), QStringLiteral("1")) << refused;
        EXPECT_EQ(boxes.shown().last().title, QStringLiteral("Falscheingabe"));
    }
    // Enter writes once; leaving afterwards does not write again.
    sim.clearLog();
    QLineEdit* gain = box(w.get(), "Txt_Gain931");
    type_into(gain, "10");
    QTest::keyClick(gain, Qt::Key_Return);
    // Leaving the box would normally report the end of editing a second time.
    leave(gain);
    EXPECT_EQ(sim.commands(), QStringList({logged("T0", 31), logged("T1", 1000)}));

    // The next opening keeps the highest gain taken.
    sim.clearLog();
    auto again = open<Frm_6281Initialisieren>();
    // The highest gain must not be among the words that the new window repairs.
    for (const SimWrite& s : sim.writes())
        EXPECT_NE(s.address, 31);
    EXPECT_EQ(box(again.get(), "Txt_Gain931")->text(), QStringLiteral("10.00"));
}

// Out-of-range numbers are limited without a prompt: 16400 becomes 16368 and -40000 becomes
// -32768. Text sends nothing and shows 15000.0. With 1234.5 the box keeps the typed half although
// 1234 is stored.
TEST_F(Calibration6281, TemperaturePointsTypedByHand) {
    const struct {
        const char* field;
        const char* typed;
        int word;
        std::optional<qint32> written;
        const char* shown;
    } cases[] = {
        {"Txt_0C300", "1234.5", 4, 1234, "1234.5"}, // halves to even
        {"Txt_1C300", "16400", 8, 16368, "16368.0"},
        {"Txt_1C300", "abc", 8, std::nullopt, "15000.0"},
        {"Txt_0C300", "-40000", 4, -32768, "-32768.0"},
    };
    auto w = opened<Frm_6281Initialisieren>();
    for (const auto& c : cases) {
        sim.clearLog();
        enter_text(w.get(), c.field, c.typed);
        if (c.written) {
            EXPECT_EQ(sim.commands(), QStringList({logged("T0", c.word), logged("T1", *c.written)}))
                << c.typed;
        } else {
            EXPECT_TRUE(sim.frames().isEmpty()) << c.typed;
        }
        EXPECT_EQ(box(w.get(), c.field)->text(), QString::fromUtf8(c.shown)) << c.typed;
    }
    EXPECT_TRUE(boxes.shown().isEmpty());
}

// The exit button sends "T7" before the window closes, and closing stores the serial number read
// on opening.
TEST_F(Calibration6281, ExitSendsT7AndStoresTheSerialNumber) {
    auto w = opened<Frm_6281Initialisieren>();
    click(w.get(), "But_Beenden");
    EXPECT_EQ(sim.commands(), QStringList({logged("T7", 0)}));
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(settings().get("V6281Initialisieren", "Serienummer"), QStringLiteral("4711"));
}

// Escape does not close the window. Closing by the frame skips "T7" but still stores the serial
// number.
TEST_F(Calibration6281, ClosingByTheFrameOrEscSendsNothing) {
    auto w = opened<Frm_6281Initialisieren>();
    QTest::keyClick(w.get(), Qt::Key_Escape);
    EXPECT_TRUE(w->isVisible());
    w->close();
    EXPECT_TRUE(sim.frames().isEmpty());
    EXPECT_EQ(settings().get("V6281Initialisieren", "Serienummer"), QStringLiteral("4711"));
}

TEST_F(Calibration6281, AFailedExitKeepsTheWindowOpen) {
    auto w = opened<Frm_6281Initialisieren>();
    shortTimeouts();
    sim.onCommand(QStringLiteral("T7"), [](const SimFrame&) { return SimReply::none(); });
    // Two prompts follow each other, and the answers are used in this order: the offer of demo
    // mode, then the communication error.
    boxes.answer(PromptAnswer::Cancel);
    boxes.answer(PromptAnswer::Ok);
    click(w.get(), "But_Beenden");
    // The window stays, so the user can try the exit again.
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(boxes.shown().last().title, QStringLiteral("Fehler Kommunikation"));
}

TEST_F(Calibration6281, EraseButtonShowsTheEraseDialog) {
    auto w = opened<Frm_6281Initialisieren>();
    click(w.get(), "But_initloeschen");
    // The host records the name of the requested dialog. Opening it must not send anything by
    // itself.
    EXPECT_EQ(host.opened(), QStringList({"Frm_Initlöschen"}));
    EXPECT_TRUE(sim.frames().isEmpty());
}

// Language 2 gives English texts and 1 German ones. The serial button keeps its German text even
// in English.
TEST_F(Calibration6281, OnlyCaptionExitAndInputLabelFollowTheLanguage) {
    shared().options.g_language = 2;
    auto w = open<Frm_6281Initialisieren>();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Hardware configuration: V6281/R6573"));
    EXPECT_EQ(find_child<QPushButton>(w.get(), "But_Beenden")->text(), QStringLiteral("E&xit"));
    EXPECT_EQ(find_child<QLabel>(w.get(), "Lbl_Eingang")->text(),
              QStringLiteral("Configuration input circuit:"));
    EXPECT_EQ(find_child<QPushButton>(w.get(), "But_Serial_set")->text(),
              QStringLiteral("Serienummer setzen"));
    // The language is set before the second window is created, as the texts are checked directly
    // after opening.
    shared().options.g_language = 1;
    auto german = open<Frm_6281Initialisieren>();
    EXPECT_EQ(german->windowTitle(), QStringLiteral("Konfiguration der Hardware: V6281/R6573"));
    EXPECT_EQ(find_child<QPushButton>(german.get(), "But_Beenden")->text(),
              QStringLiteral("&Beenden"));
}

TEST_F(Calibration6281, IsRegisteredByItsName) {
    EXPECT_TRUE(window_registry().has(QStringLiteral("Frm_6281Initialisieren")));
    // The dialog is created without a parent, so the smart pointer is its sole owner and deletes
    // it.
    std::unique_ptr<QDialog> w(
        window_registry().create(QStringLiteral("Frm_6281Initialisieren"), nullptr));
    ASSERT_TRUE(w);
    // The object name equals the registry key, so a window can be looked up again by the name it
    // carries.
    EXPECT_EQ(w->objectName(), QStringLiteral("Frm_6281Initialisieren"));
}

} // namespace
