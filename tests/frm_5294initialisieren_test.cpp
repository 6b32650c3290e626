/*
 * Tests the calibration window of the V5294 against a simulated device. Opening it reads seven
 * captured words and asks whether the setup words should be reset. After that come a chain of
 * capture buttons, where a step sends its command, reads its word back and moves the focus on, and
 * the current pairs, where two typed readings are turned into two output codes. The unlock command
 * starts a change session, and leaving the window ends it with T7. Most tests begin with opened(),
 * which answers the setup question and clears the logs.
 */
#include "common/controls.h"
#include "common/shared.h"
#include "common/texts.h"
#include "instruments/ph/frm_5294initialisieren.h"
#include "support/calibration_checks.h"
#include "support/silent_words.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

const QString kSetupQuestion = QStringLiteral("Setupwerte rücksetzen?");

class Calibration5294 : public CalibrationChecksTest {
protected:
    void SetUp() override {
        CalibrationChecksTest::SetUp();
        assign_shared_texts(1);
        // The seven words are listed in the order in which the window reads them. Their values
        // differ, so a box filled from the wrong word shows up.
        const std::pair<int, qint32> words[] = {{11, 120},  {12, 7600}, {13, 15800}, {16, 11100},
                                                {14, 3500}, {7, 330},   {8, 15700}};
        for (const auto& [address, value] : words)
            sim.setWord(address, value);
    }

    // Opens the window, answering its setup question.
    std::unique_ptr<Frm_5294Initialisieren> opened(PromptAnswer setup = PromptAnswer::No) {
        // The window asks its question while opening, so the answer has to be queued first.
        // Clearing both logs afterwards leaves a test with just the traffic and boxes that it
        // causes itself.
        boxes.answer(setup);
        auto w = open<Frm_5294Initialisieren>();
        sim.clearLog();
        boxes.clear();
        return w;
    }

    // The reads of one step after its command: the word twice.
    static QStringList step(const char* command, int word) {
        return QStringList{logged(command, 0)} + reads({word, word});
    }
};

TEST_F(Calibration5294, OpeningShowsTheCapturesAndAsksForTheSetupReset) {
    boxes.answer(PromptAnswer::No);
    auto w = open<Frm_5294Initialisieren>();
    // Word 8 is read last and after the unlock command, unlike the six words before it. A read
    // moved across the unlock fails here.
    EXPECT_EQ(sim.commands(), reads({11, 12, 13, 16, 14, 7}) + QStringList{unlock()} + reads({8}));
    EXPECT_TRUE(sim.writes().isEmpty()) << "No writes nothing";
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text, kSetupQuestion);
    EXPECT_EQ(boxes.shown()[0].title,
              QStringLiteral("Bereich, Handtemperatur, Grenzwerte, pH7, mV/pH und "
                             "Isothermenschnittpunkt rücksetzen?"));
    EXPECT_EQ(boxes.shown()[0].buttons, PromptButtons::YesNo);
    EXPECT_EQ(boxes.shown()[0].icon, PromptIcon::None);
    for (const auto& [name, value] : {std::pair{"Txt_n1000mV", "120"},
                                      {"Txt_p518mV", "11100"},
                                      {"Txt_n518mV", "3500"},
                                      {"Txt_temp100", "15700"}}) {
        EXPECT_EQ(box(w.get(), name)->text(), QString::fromUtf8(value)) << name;
        EXPECT_TRUE(highlighted(box(w.get(), name))) << name;
    }
    // The chain starts at But_n1000mV, and But_0mV stays off until that step is done. In both
    // current pairs the low button comes first; the high button and the two boxes wait for it.
    EXPECT_TRUE(button(w.get(), "But_n1000mV")->isEnabled());
    EXPECT_FALSE(button(w.get(), "But_0mV")->isEnabled());
    EXPECT_TRUE(button(w.get(), "But_Eichen_mAmin_0")->isEnabled());
    EXPECT_TRUE(button(w.get(), "But_Eichen_mAmin_2")->isEnabled());
    for (const char* off : {"But_Eichen_mAmax_0", "But_Eichen_mAmax_2"})
        EXPECT_FALSE(button(w.get(), off)->isEnabled()) << off;
    for (const char* off : {"Txt_0mA_0", "Txt_20mA_0", "Txt_0mA_2", "Txt_20mA_2"})
        EXPECT_FALSE(box(w.get(), off)->isEnabled()) << off;
}

TEST_F(Calibration5294, YesResetsTheSetupWordsInTheirOrder) {
    boxes.answer(PromptAnswer::Yes);
    auto w = open<Frm_5294Initialisieren>();
    // The order counts as well as the values, since the list is compared as a whole. Word 6 takes
    // a negative value, the mirror of word 5.
    EXPECT_EQ(written(), (QList<QPair<int, qint32>>{{1, 0x60},
                                                    {2, 250},
                                                    {3, 800},
                                                    {4, 600},
                                                    {5, 143},
                                                    {6, -143},
                                                    {17, 0},
                                                    {18, 1000},
                                                    {19, 700}}));
    const QStringList commands = sim.commands();
    // One unlock belongs to the load, before word 8, and the second opens the reset. The load does
    // not touch word 1, so the first T0 0001 in the log is the start of the reset and has to
    // follow the second unlock directly.
    EXPECT_EQ(commands.count(unlock()), 2) << "again before the reset";
    EXPECT_EQ(commands.lastIndexOf(unlock()) + 1, commands.indexOf(logged("T0", 1)));
    EXPECT_EQ(boxes.shown().size(), 1);
}

TEST_F(Calibration5294, TheStepsWalkTheChainReadingTheirWordTwice) {
    auto w = opened();
    // A row's next button is the button of the row after it, so the table is the chain itself. It
    // follows neither command nor address order: A4 with word 16 comes before A3 with word 14. The
    // last row leads over to the first current pair.
    const struct {
        const char* button;
        const char* box;
        const char* command;
        int word;
        const char* next;
    } steps[] = {
        {"But_n1000mV", "Txt_n1000mV", "A0", 11, "But_0mV"},
        {"But_0mV", "Txt_0mV", "A1", 12, "But_p1000mV"},
        {"But_p1000mV", "Txt_p1000mV", "A2", 13, "But_p518mV"},
        {"But_p518mV", "Txt_p518mV", "A4", 16, "But_n518mV"},
        {"But_n518mV", "Txt_n518mV", "A3", 14, "But_temp0"},
        {"But_temp0", "Txt_temp0", "A5", 7, "But_temp100"},
        {"But_temp100", "Txt_temp100", "A6", 8, "But_Eichen_mAmin_0"},
    };
    // The first read after the capture may still hold the old value.
    int reads = 0;
    for (const auto& s : steps) {
        // The reply handler holds a reference to this counter, so it starts again for each button.
        // Without the reset, later steps would get 4321 on their first read and the test could no
        // longer tell whether the second read is the one shown.
        reads = 0;
        sim.onCommand(QStringLiteral("T2"), [&reads](const SimFrame&) {
            return std::optional<SimReply>(SimReply::data(++reads == 1 ? 1 : 4321));
        });
        sim.clearLog();
        // The focus starts on the pressed button, so the check below proves that the step moved
        // it. The button is already enabled, as the step before it switched it on.
        button(w.get(), s.button)->setFocus();
        QTest::keyClick(button(w.get(), s.button), Qt::Key_Return);
        EXPECT_EQ(sim.commands(), step(s.command, s.word)) << s.button;
        EXPECT_EQ(box(w.get(), s.box)->text(), QStringLiteral("4321")) << s.button;
        EXPECT_TRUE(highlighted(box(w.get(), s.box)));
        EXPECT_EQ(focused(), QString::fromUtf8(s.next)) << s.button;
        EXPECT_TRUE(button(w.get(), s.next)->isEnabled());
    }
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(Calibration5294, AFailedStepShowsItsErrorAndMovesNoFocus) {
    // Set before the window opens, so that waiting for the unanswered command does not hold up the
    // test.
    shortTimeouts();
    auto w = opened();
    sim.onCommand(QStringLiteral("A2"), [](const SimFrame&) { return SimReply::none(); });
    boxes.answer(PromptAnswer::Cancel); // the link's offer of demo mode
    button(w.get(), "But_p1000mV")->setFocus();
    click(w.get(), "But_p1000mV");
    // The box takes the link's error text in place of a number and is not highlighted, so a failed
    // capture cannot be taken for a fresh one.
    EXPECT_EQ(box(w.get(), "Txt_p1000mV")->text(), shared().link.g_last_error_text);
    EXPECT_FALSE(highlighted(box(w.get(), "Txt_p1000mV")));
    EXPECT_EQ(focused(), QStringLiteral("But_p1000mV"));
    for (const QString& c : sim.commands())
        EXPECT_FALSE(c.startsWith("T0")) << "nothing read after a command not taken";
}

TEST_F(Calibration5294, CurrentPairsComputeTheirCodes) {
    const struct {
        int pair;
        const char* low;
        const char* high;
        qint32 drivenLow;
        qint32 drivenHigh;
        qint32 codeLow;
        qint32 codeHigh;
    } cases[] = {
        {0, "3.5", "18.5", 1500, 3500, 1033, 3700},
        {2, "1.0", "9.5", 1150, 2350, 1009, 3832},
    };
    for (const auto& c : cases) {
        auto w = opened();
        // Builds the name of a control in the pair under test: But_Eichen_mAmin with pair 2 gives
        // But_Eichen_mAmin_2.
        const auto name = [&c](const char* array) {
            return Controls::element(QString::fromUtf8(array), c.pair);
        };
        click(w.get(), name("But_Eichen_mAmin"));
        EXPECT_EQ(focused(), name("Txt_0mA"));
        EXPECT_FALSE(button(w.get(), name("But_Eichen_mAmin"))->isEnabled());
        enter_text(w.get(), name("Txt_0mA"), QString::fromUtf8(c.low));
        EXPECT_EQ(focused(), name("But_Eichen_mAmax"));
        click(w.get(), name("But_Eichen_mAmax"));
        sim.clearLog();
        enter_text(w.get(), name("Txt_20mA"), QString::fromUtf8(c.high));
        // The codes for 0 and 20 mA lie on the straight line through the two drive codes and their
        // readings. For pair 0 that is (3500 - 1500) / (18.5 - 3.5) = 133.33 per mA, so 0 mA needs
        // 1500 - 3.5 * 133.33 = 1033 and 20 mA needs 1500 + 16.5 * 133.33 = 3700. Results are
        // rounded to the nearest whole code: pair 2 gives 1008.8, sent as 1009.
        EXPECT_EQ(sim.commands(), QStringList({logged("A7", c.codeLow), logged("A8", c.codeHigh)}));
        EXPECT_EQ(focused(), QStringLiteral("But_Beenden"));
        // The pair is back in its starting state and could be calibrated again.
        EXPECT_TRUE(button(w.get(), name("But_Eichen_mAmin"))->isEnabled());
        EXPECT_FALSE(button(w.get(), name("But_Eichen_mAmax"))->isEnabled());
        EXPECT_TRUE(boxes.shown().isEmpty());
    }
    // The drive codes, each in the change session.
    auto w = opened();
    click(w.get(), "But_Eichen_mAmin_2");
    // Pressing a current button sends the unlock before the drive code, while the computed codes
    // above went out without another unlock.
    EXPECT_EQ(sim.commands(), QStringList({unlock(), logged("A7", 1150)}));
    enter_text(w.get(), "Txt_0mA_2", "1");
    sim.clearLog();
    click(w.get(), "But_Eichen_mAmax_2");
    EXPECT_EQ(sim.commands(), QStringList({unlock(), logged("A8", 2350)}));
}

TEST_F(Calibration5294, TheFirstPairsCodesAreSentAsTheyAreFramed) {
    auto w = opened();
    click(w.get(), "But_Eichen_mAmin_0");
    enter_text(w.get(), "Txt_0mA_0", "3.5");
    click(w.get(), "But_Eichen_mAmax_0");
    sim.clearLog();
    enter_text(w.get(), "Txt_20mA_0", "18.5");
    ASSERT_EQ(frames().size(), 2);
    // 0409 is 1033 in hex. The last two digits are a checksum, the two's complement of the sum of
    // the characters between the colon and the checksum: A70409 adds up to 0x145, and the low byte
    // 0x45 gives BB.
    EXPECT_EQ(frames()[0], QStringLiteral(":A70409BB"));
}

TEST_F(Calibration5294, ReadingsAreBoundedAndTextsReplaced) {
    const struct {
        const char* typed;
        const char* shown;
        const char* text;
        const char* title;
    } cases[] = {
        {"21", "20.0000", "Der Wert ist zu hoch, er wird angepasst", "Wertanpassen"},
        {"-1", "0.0000", "Der Wert ist zu klein, er wird angepasst", "Wertanpassen"},
        {"abc", "5.0000", "Es sind nur Werte zwischen 0.00 und 20.00 möglich!", "Falscheingabe"},
    };
    for (const auto& c : cases) {
        auto w = opened();
        click(w.get(), "But_Eichen_mAmin_0");
        // Each of these entries brings up one box, and its answer must be waiting before the text
        // is entered.
        boxes.answer(PromptAnswer::Ok);
        enter_text(w.get(), "Txt_0mA_0", QString::fromUtf8(c.typed));
        // A number outside 0 to 20 is moved to the nearer end, while a text that is no number
        // becomes 5.0000 in the lower box. Accepted values are shown with four decimals.
        EXPECT_EQ(box(w.get(), "Txt_0mA_0")->text(), QString::fromUtf8(c.shown)) << c.typed;
        ASSERT_EQ(boxes.shown().size(), 1) << c.typed;
        EXPECT_EQ(boxes.shown()[0].text, QString::fromUtf8(c.text));
        EXPECT_EQ(boxes.shown()[0].title, QString::fromUtf8(c.title));
    }
    // A text in the upper box stands for 15.0 and sends nothing.
    auto w = opened();
    click(w.get(), "But_Eichen_mAmin_0");
    enter_text(w.get(), "Txt_0mA_0", "3.5");
    click(w.get(), "But_Eichen_mAmax_0");
    sim.clearLog();
    boxes.answer(PromptAnswer::Ok);
    enter_text(w.get(), "Txt_20mA_0", "x");
    EXPECT_EQ(box(w.get(), "Txt_20mA_0")->text(), QStringLiteral("15.0000"));
    // The box stays open because 15.0 is a replacement and not a reading; the operator can still
    // type the real one before codes are computed.
    EXPECT_TRUE(box(w.get(), "Txt_20mA_0")->isEnabled());
    EXPECT_TRUE(sim.frames().isEmpty());
}

TEST_F(Calibration5294, EqualReadingsSendNoCodes) {
    auto w = opened();
    // Two equal readings leave a span of zero, and the slope of the line would be a division by
    // zero.
    expect_no_codes(w.get(),
                    {"But_Eichen_mAmin_2", "Txt_0mA_2", "But_Eichen_mAmax_2", "Txt_20mA_2"}, "4",
                    "4", kEqualReadingsText);
    auto again = opened();
    // Here the span is not zero but far too small: 2000 codes over 0.001 mA would put 20 mA at
    // about 40 million, which does not fit the four hex digits of a command.
    expect_no_codes(again.get(),
                    {"But_Eichen_mAmin_0", "Txt_0mA_0", "But_Eichen_mAmax_0", "Txt_20mA_0"}, "0",
                    "0.001", kCodeOutOfRangeText);
}

TEST_F(Calibration5294, EraseOpensTheEraseDialogAndExitEndsTheSession) {
    auto w = opened();
    stub_window(QStringLiteral("Frm_Initlöschen"));
    // The handler closes the dialog as soon as it shows, so the click on the erase button can
    // return.
    host.onShow(QStringLiteral("Frm_Initlöschen"), [](QDialog* d) { d->reject(); });
    click(w.get(), "But_initloeschen");
    EXPECT_EQ(host.opened(), QStringList{"Frm_Initlöschen"});
    sim.clearLog();
    click(w.get(), "But_Beenden");
    // Leaving sends T7 and nothing else, which closes the change session.
    EXPECT_EQ(sim.commands(), QStringList{logged("T7", 0)});
    EXPECT_FALSE(w->isVisible());
}

TEST_F(Calibration5294, DemoModeShowsNoDemoValueAsRead) {
    shared().link.g_demo_mode = true;
    auto w = opened();
    for (const char* name : {"Txt_n1000mV", "Txt_0mV", "Txt_p1000mV", "Txt_p518mV", "Txt_n518mV",
                             "Txt_temp0", "Txt_temp100"})
        EXPECT_EQ(box(w.get(), name)->text(), QStringLiteral("Demo")) << name;
    click(w.get(), "But_n1000mV");
    EXPECT_EQ(box(w.get(), "Txt_n1000mV")->text(), QStringLiteral("Demo"));
    // opened() has cleared the log, so this covers the click. The step must not reach the device
    // even though its button can be pressed in demo mode.
    EXPECT_TRUE(sim.frames().isEmpty());
}

TEST_F(Calibration5294, CaptionsFollowTheLanguage) {
    // The language has to be chosen before opening, as the captions are expected right after it.
    // The erase button is expected to keep its German text in this language.
    shared().options.g_language = 2;
    auto w = opened();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Hardware configuration: V5294"));
    EXPECT_EQ(button(w.get(), "But_Beenden")->text(), QStringLiteral("E&xit"));
    EXPECT_EQ(button(w.get(), "But_initloeschen")->text(),
              QStringLiteral("Initialisierung Löschen"));
}

} // namespace
