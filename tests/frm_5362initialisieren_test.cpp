/*
 * Drives the V5362 calibration window against a simulated instrument and checks what it sends,
 * which words change and which step comes next. The fixture fills the words before a window
 * exists; `open` keeps the commands of the opening in the log, while tests that use `opened` start
 * from an empty one. Keys, clicks and typed readings then walk the pass: zero capture, gain
 * capture with the lower output point, lower reading, upper point, upper reading, output codes.
 * Handlers hooked into the simulator supply capture values or silence, and answers for message
 * boxes are queued before the action that raises them.
 */
#include "common/shared.h"
#include "common/texts.h"
#include "instruments/limitswitch/frm_5362initialisieren.h"
#include "support/calibration_fixture.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <limits>
#include <memory>

namespace {

using Words = QList<QPair<int, qint32>>;

class Calibration5362 : public CalibrationWindowTest {
protected:
    // The words have to be in place before a window opens, because the window reads them, and
    // corrects two of them, while opening.
    void SetUp() override {
        CalibrationWindowTest::SetUp();
        assign_shared_texts(1);
        // A current-input V5362 with inverted relays and an unknown
        // interference setting.
        sim.setWord(0, 0x5362);
        // 0x0C10 carries the bit 0x10, which selects the current input. The window keeps that bit
        // alone, so 0x0C10 becomes 0x10, and the 0x0C00 of a Pt100 instrument becomes 0.
        sim.setWord(1, 0x0C10);
        // Each amplifier has its own pair: words 2 and 3 are zero and gain for Pt100, words 4 and
        // 5 for current. The four values differ, so the boxes show which pair was read.
        sim.setWord(2, 380);
        sim.setWord(3, 15700);
        sim.setWord(4, 350);
        sim.setWord(5, 15500);
        // 5 is neither 0 nor 1, the two settings the checkbox can show, so the opening replaces it
        // with 0.
        sim.setWord(8, 5);
        sim.setWord(14, 1234);
        sim.setWord(15, 15111);
    }

    // "A0", "A1", "A3" and "A4" leave the next value of the list in their
    // word, as the instrument's capture does.
    void feedCaptures(const QList<qint32>& values) {
        // One counter serves all four commands, so a test that used two captures would go on
        // through the list instead of starting over. It is shared because the handlers run after
        // this function has returned.
        auto next = std::make_shared<int>(0);
        const struct {
            const char* command;
            int word;
        } captures[] = {{"A0", 2}, {"A1", 4}, {"A3", 3}, {"A4", 5}};
        for (const auto& c : captures)
            sim.onCommand(
                QString::fromUtf8(c.command),
                [this, values, next, word = c.word](const SimFrame&) -> std::optional<SimReply> {
                    // The modulo starts the list again at its end, so a single value feeds all ten
                    // captures of an average. An empty list would divide by zero; callers pass at
                    // least one value.
                    sim.setWord(word, values.value(*next % values.size()));
                    ++*next;
                    // No reply of its own: the simulator answers the command as usual, after the
                    // word has been changed.
                    return std::nullopt;
                });
    }

    // The key goes to the focused widget, as a user's key press would, so the function keys are
    // also tested from inside a box. The window takes it when nothing has the focus.
    static void key(QWidget* w, Qt::Key k) {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : w;
        QTest::keyClick(target, k);
    }

    // Which of the step controls are enabled, in the order of `kSteps`.
    static QString states(QWidget* w) {
        // Ten letters, E for enabled and D for disabled. The state after opening, EDDDDDEEDD,
        // means that But_Null, But_NeuesGerät and But_beenden can be used and the two reading
        // boxes are shut.
        QString out;
        for (const char* name :
             {"But_Null", "But_Max", "But_MinI", "But_MaxI", "But_Abschluss", "But_TestGW",
              "But_NeuesGerät", "But_beenden", "Txt_MinI", "Txt_MaxI"})
            out += find_child<QWidget>(w, QString::fromUtf8(name))->isEnabled() ? 'E' : 'D';
        return out;
    }

    static QCheckBox* interference(QWidget* w) {
        return find_child<QCheckBox>(w, "Chk_interferenz");
    }

    // Runs the pass up to the upper reading's box.
    void toUpperReading(QWidget* w, const char* low) {
        // F3 works without feedCaptures: the captures then leave word 5 as it is, so the average
        // is the 15500 already stored, and the step goes on to the lower box.
        key(w, Qt::Key_F3);
        enter_text(w, "Txt_MinI", QString::fromUtf8(low));
        key(w, Qt::Key_F4);
        sim.clearLog();
    }
};

TEST_F(Calibration5362, OpeningReducesTheFlagsWordAndRepairsTheInterference) {
    auto w = open<Frm_5362Initialisieren>();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("V5362 Initialisieren "));
    QStringList expected{unlock()};
    // Word 1 is rewritten as 0x0C10 & 0x10 = 0x10 and word 8 as 0 before zero and gain are read;
    // the pair read is 4 and 5 because the current input is selected. No T7 follows: the change
    // stays open for the steps of the pass.
    expected << reads({1}) << logged("T0", 1) << logged("T1", 0x10) << reads({8}) << logged("T0", 8)
             << logged("T1", 0) << reads({4, 5, 14, 15});
    EXPECT_EQ(sim.commands(), expected);
    EXPECT_EQ(written(), (Words{{1, 0x10}, {8, 0}}));
    EXPECT_EQ(shared().instrument.g_config_word, 0x10);
    EXPECT_FALSE(interference(w.get())->isChecked());
    EXPECT_TRUE(option(w.get(), "Opt_Strom")->isChecked());
    EXPECT_EQ(box(w.get(), "Txt_Null")->text(), QStringLiteral("350"));
    EXPECT_EQ(box(w.get(), "Txt_Gain")->text(), QStringLiteral("15500"));
    EXPECT_EQ(box(w.get(), "Txt_MinI")->text(), QStringLiteral("1234"));
    EXPECT_EQ(box(w.get(), "Txt_MaxI")->text(), QStringLiteral("15111"));
    EXPECT_TRUE(highlighted(box(w.get(), "Txt_Gain")));
    EXPECT_EQ(states(w.get()), QStringLiteral("EDDDDDEEDD"));
    const LimitDialogContext& c = shared().limits;
    EXPECT_EQ(QList<int>({c.g_limit_addr_flags, c.g_limit_addr1, c.g_limit_addr2,
                          c.g_limit_addr_hyst1, c.g_limit_addr_hyst2}),
              QList<int>({1, 10, 11, 12, 13}));
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(Calibration5362, APt100InstrumentShowsItsOwnWords) {
    sim.setWord(1, 0x0C00);
    sim.setWord(8, 1);
    auto w = open<Frm_5362Initialisieren>();
    EXPECT_EQ(written(), (Words{{1, 0}}));
    EXPECT_TRUE(interference(w.get())->isChecked());
    EXPECT_TRUE(option(w.get(), "Opt_Pt100")->isChecked());
    EXPECT_EQ(box(w.get(), "Txt_Null")->text(), QStringLiteral("380"));
    EXPECT_EQ(box(w.get(), "Txt_Gain")->text(), QStringLiteral("15700"));
}

TEST_F(Calibration5362, TheInterferenceBoxIsWrittenAtOnceWithoutT7) {
    auto w = opened<Frm_5362Initialisieren>();
    click(w.get(), "Chk_interferenz");
    // The checkbox sends its own unlock, then word 8. T7 is left to the steps that end the change,
    // F6 and But_beenden.
    EXPECT_EQ(sim.commands(), QStringList({unlock(), logged("T0", 8), logged("T1", 1)}));
    EXPECT_EQ(sim.word(8), 1);

    // A write the instrument did not take leaves the box as the instrument is.
    shortTimeouts();
    sim.onCommand(QStringLiteral("T1"), [](const SimFrame&) { return SimReply::none(); });
    boxes.answer(PromptAnswer::Cancel);
    boxes.answer(PromptAnswer::Ok);
    click(w.get(), "Chk_interferenz");
    EXPECT_TRUE(interference(w.get())->isChecked());
    EXPECT_EQ(sim.word(8), 1);
}

TEST_F(Calibration5362, TheZeroCaptureAveragesTenCaptures) {
    feedCaptures({100, 100, 100, 100, 100, 101, 101, 101, 101, 101});
    auto w = opened<Frm_5362Initialisieren>();
    click(w.get(), "But_Null");
    // Before the first capture the chosen amplifier is written to word 1; each of the ten captures
    // is then A1 followed by a read of word 4.
    QStringList expected{logged("T0", 1), logged("T1", 0x10)};
    for (int i = 0; i < 10; ++i)
        expected << logged("A1", 0) << reads({4});
    // The ten values add up to 1005; the box shows the average 100.5 and word 4 gets 100. Together
    // with the next test, where 101.5 gives 102, this pins down that halves round to the even
    // number.
    expected << logged("T0", 4) << logged("T1", 100);
    EXPECT_EQ(sim.commands(), expected);
    EXPECT_EQ(box(w.get(), "Txt_Null")->text(),
              QStringLiteral(" 100 100 100 100 100 101 101 101 101 101=100.5"));
    EXPECT_EQ(sim.word(4), 100);
    EXPECT_EQ(states(w.get()), QStringLiteral("DEDDDDEEDD"));
    EXPECT_EQ(focused(), QStringLiteral("But_Max"));
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(Calibration5362, TheZeroCaptureFollowsTheChosenAmplifier) {
    feedCaptures({101, 101, 101, 101, 101, 102, 102, 102, 102, 102}); // sum 1015
    auto w = opened<Frm_5362Initialisieren>();
    click(w.get(), "Opt_Pt100");
    key(w.get(), Qt::Key_F2);
    // With Pt100 chosen the flags are 0 and the capture command is A0, whose value lies in word 2.
    EXPECT_EQ(sim.commands().mid(0, 3),
              QStringList({logged("T0", 1), logged("T1", 0), logged("A0", 0)}));
    EXPECT_EQ(sim.word(2), 102);
    EXPECT_EQ(shared().instrument.g_config_word, 0);
}

TEST_F(Calibration5362, F3RightAfterOpeningCapturesAndDrivesTheLowerPoint) {
    feedCaptures({15600});
    auto w = opened<Frm_5362Initialisieren>();
    ASSERT_FALSE(find_child<QPushButton>(w.get(), "But_Max")->isEnabled());
    key(w.get(), Qt::Key_F3);
    QStringList expected;
    // F3 does not write word 1 first, unlike F2. Once the average is in word 5, A2 with 1500
    // drives the lower output point, whose reading is asked for next.
    for (int i = 0; i < 10; ++i)
        expected << logged("A4", 0) << reads({5});
    expected << logged("T0", 5) << logged("T1", 15600) << logged("A2", 1500);
    EXPECT_EQ(sim.commands(), expected);
    EXPECT_EQ(box(w.get(), "Txt_Gain")->text().right(6), QStringLiteral("=15600"));
    EXPECT_EQ(states(w.get()), QStringLiteral("EDEEDDEEED"));
    EXPECT_EQ(focused(), QStringLiteral("Txt_MinI"));
    // The 1234 shown at opening must be gone, or it could be mistaken for a fresh reading.
    EXPECT_TRUE(box(w.get(), "Txt_MinI")->text().isEmpty());
}

TEST_F(Calibration5362, ACaptureFailingAtTheFourthReadWritesNothing) {
    feedCaptures({100});
    auto w = opened<Frm_5362Initialisieren>();
    shortTimeouts();
    // From the fourth read of word 4 on the instrument falls silent, until
    // the test lets it answer again.
    auto readsOfWord4 = std::make_shared<int>(0);
    auto silentFrom = std::make_shared<int>(4);
    sim.onCommand(QStringLiteral("T2"),
                  [this, readsOfWord4, silentFrom](const SimFrame&) -> std::optional<SimReply> {
                      // The address is tested before the counter moves, so reads of other words
                      // neither count nor go silent.
                      if (sim.selectedAddress() == 4 && ++*readsOfWord4 >= *silentFrom)
                          return SimReply::none();
                      return std::nullopt;
                  });
    boxes.answer(PromptAnswer::Cancel); // the link's offer of demo mode
    click(w.get(), "But_Null");
    EXPECT_EQ(written(), (Words{{1, 0x10}})); // the amplifier chosen, no average
    // Three captures were complete and the fourth was sent before its read failed; a fifth must
    // not follow.
    EXPECT_EQ(sim.commands().count(logged("A1", 0)), 4);
    EXPECT_EQ(box(w.get(), "Txt_Null")->text(), QStringLiteral("Fehler Timeout Kommunikation"));
    // The step can be repeated.
    EXPECT_EQ(states(w.get()), QStringLiteral("EDDDDDEEDD"));
    *silentFrom = std::numeric_limits<int>::max();
    sim.clearLog();
    click(w.get(), "But_Null");
    EXPECT_EQ(sim.writes().last().address, 4);
    EXPECT_EQ(sim.word(4), 100);
}

TEST_F(Calibration5362, MinAusgDrivesTheLowerPointAgainAfterItFailed) {
    feedCaptures({15600});
    auto w = opened<Frm_5362Initialisieren>();
    shortTimeouts();
    // The instrument does not take the lower point that ends F3.
    auto silent = std::make_shared<bool>(true);
    sim.onCommand(QStringLiteral("A2"), [silent](const SimFrame&) -> std::optional<SimReply> {
        if (*silent)
            return SimReply::none();
        return std::nullopt;
    });
    boxes.answer(PromptAnswer::Cancel); // the link's offer of demo mode
    boxes.answer(PromptAnswer::Ok);     // the failure of the step
    key(w.get(), Qt::Key_F3);
    EXPECT_EQ(boxes.shown().last().text, QStringLiteral("Fehler Timeout Kommunikation"));
    // Compared with a successful F3 just Txt_MinI stays shut: the lower point is not driven, so
    // there is nothing to read off. But_MinI is on and offers the retry.
    EXPECT_EQ(states(w.get()), QStringLiteral("EDEEDDEEDD"));
    EXPECT_NE(focused(), QStringLiteral("Txt_MinI"));
    EXPECT_FALSE(sim.writes().isEmpty()) << "the capture itself was written";

    *silent = false;
    sim.clearLog();
    boxes.clear();
    click(w.get(), "But_MinI");
    // But_MinI sends A2 alone: word 5 already holds the average, so the capture is not repeated.
    EXPECT_EQ(sim.commands(), QStringList({logged("A2", 1500)}));
    EXPECT_TRUE(sim.writes().isEmpty());
    EXPECT_EQ(states(w.get()), QStringLiteral("EDDEDDEEED"));
    EXPECT_EQ(focused(), QStringLiteral("Txt_MinI"));
    EXPECT_TRUE(box(w.get(), "Txt_MinI")->text().isEmpty());
    EXPECT_TRUE(boxes.shown().isEmpty());

    // The pass goes on from there: the reading typed and Enter drive the
    // upper point, whose reading gives the codes.
    sim.clearLog();
    type_into(box(w.get(), "Txt_MinI"), "5");
    QTest::keyClick(box(w.get(), "Txt_MinI"), Qt::Key_Return);
    EXPECT_EQ(sim.commands(), QStringList({logged("A5", 3500)}));
    sim.clearLog();
    enter_text(w.get(), "Txt_MaxI", "15");
    // The line through 5 at code 1500 and 15 at code 3500 rises by 200 per unit: 1500 - 5 * 200 =
    // 500 is the code for 0, and 500 + 20 * 200 = 4500 the code for 20.
    EXPECT_EQ(sim.commands(), QStringList({logged("A2", 500), logged("A5", 4500)}));
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(Calibration5362, TwoReadingsGiveTheOutputCodes) {
    auto w = opened<Frm_5362Initialisieren>();
    key(w.get(), Qt::Key_F3);
    sim.clearLog();
    enter_text(w.get(), "Txt_MinI", "5");
    EXPECT_EQ(states(w.get()), QStringLiteral("EDDEDDEEEE"));
    EXPECT_TRUE(sim.frames().isEmpty());
    click(w.get(), "But_MaxI");
    EXPECT_EQ(sim.commands(), QStringList({logged("A5", 3500)}));
    EXPECT_EQ(states(w.get()), QStringLiteral("EDDDEDEEEE"));
    EXPECT_EQ(focused(), QStringLiteral("Txt_MaxI"));
    sim.clearLog();
    type_into(box(w.get(), "Txt_MaxI"), "15");
    QTest::keyClick(box(w.get(), "Txt_MaxI"), Qt::Key_Return);
    // The same codes as they travel: 0x01F4 is 500 and 0x1194 is 4500, each followed by two
    // checksum digits.
    EXPECT_EQ(frames(), QStringList({":A201F4B2", ":A51194BB"}));
    EXPECT_EQ(box(w.get(), "Txt_MaxI")->text(), QStringLiteral("15.0000"));
    EXPECT_EQ(states(w.get()), QStringLiteral("EDDDDEEEEE"));
    EXPECT_EQ(focused(), QStringLiteral("But_TestGW"));
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(Calibration5362, ReadingsAreCheckedBeforeTheyAreComputed) {
    // In the first case 2000 codes spread over 14 units, about 142.86 each: 1500 - 571.4 rounds to
    // 929, and 928.6 + 2857.1 to 3786. 30 is limited to 25, and 2000 codes over 20 units give 1000
    // and 3000. Equal readings would divide by zero. 10 and 10.001 make 2,000,000 codes per unit,
    // so the code for 0 falls far below 0.
    const struct {
        const char* low;
        const char* high;
        const char* shows;
        const char* box;
        QStringList sent;
    } cases[] = {
        {"4", "18", "18.0000", "", {logged("A2", 929), logged("A5", 3786)}},
        {"4", "abc", "15.0000", "Es sind nur Werte zwischen 0.00 und 20.00 möglich!", {}},
        {"5",
         "30",
         "25.0000",
         "Der Wert ist zu hoch, er wird angepasst",
         {logged("A2", 1000), logged("A5", 3000)}},
        {"10",
         "10",
         "10.0000",
         "Die beiden Messwerte sind gleich, daraus lässt sich kein Ausgangscode berechnen. Es "
         "wurde nichts gesendet.",
         {}},
        {"10",
         "10.001",
         "10.0010",
         "Aus diesen Messwerten ergibt sich ein Ausgangscode außerhalb von 0 bis 65535. Es wurde "
         "nichts gesendet.",
         {}},
    };
    for (const auto& c : cases) {
        auto w = opened<Frm_5362Initialisieren>();
        toUpperReading(w.get(), c.low);
        boxes.clear();
        const bool told = *c.box != '\0';
        if (told)
            boxes.answer(PromptAnswer::Ok);
        enter_text(w.get(), "Txt_MaxI", QString::fromUtf8(c.high));
        EXPECT_EQ(box(w.get(), "Txt_MaxI")->text(), QString::fromUtf8(c.shows)) << c.high;
        EXPECT_EQ(sim.commands(), c.sent) << c.high;
        ASSERT_EQ(boxes.shown().size(), told ? 1 : 0) << c.high;
        if (told) {
            EXPECT_EQ(boxes.shown()[0].text, QString::fromUtf8(c.box));
            const bool tooHigh = QString::fromUtf8(c.box).startsWith("Der Wert");
            EXPECT_EQ(boxes.shown()[0].title,
                      tooHigh ? QStringLiteral("Wertanpassen") : QStringLiteral("Falscheingabe"));
        }
        // Leaving the box again with the same reading sends nothing more.
        const int sent = sim.commands().size();
        box(w.get(), "Txt_MaxI")->setFocus();
        leave(box(w.get(), "Txt_MaxI"));
        EXPECT_EQ(sim.commands().size(), sent);
    }
}

TEST_F(Calibration5362, ALowerReadingThatIsNoNumberCountsAsFive) {
    auto w = opened<Frm_5362Initialisieren>();
    key(w.get(), Qt::Key_F3);
    boxes.answer(PromptAnswer::Ok);
    enter_text(w.get(), "Txt_MinI", "abc");
    EXPECT_EQ(box(w.get(), "Txt_MinI")->text(), QStringLiteral("5.0000"));
    EXPECT_EQ(boxes.shown().last().title, QStringLiteral("Falscheingabe"));
    key(w.get(), Qt::Key_F4);
    sim.clearLog();
    enter_text(w.get(), "Txt_MaxI", "15");
    EXPECT_EQ(sim.commands(), QStringList({logged("A2", 500), logged("A5", 4500)}));
}

TEST_F(Calibration5362, EnterInTheLowerBoxDrivesTheUpperPointAndEscapeEmpties) {
    auto w = opened<Frm_5362Initialisieren>();
    key(w.get(), Qt::Key_F3);
    sim.clearLog();
    QLineEdit* low = box(w.get(), "Txt_MinI");
    type_into(low, "4.5");
    QTest::keyClick(low, Qt::Key_Escape);
    EXPECT_TRUE(low->text().isEmpty());
    EXPECT_TRUE(w->isVisible());
    type_into(low, "4");
    QTest::keyClick(low, Qt::Key_Return);
    // Enter both accepts the lower reading and drives the upper point, which otherwise takes
    // But_MaxI or F4.
    EXPECT_EQ(sim.commands(), QStringList({logged("A5", 3500)}));
    EXPECT_EQ(focused(), QStringLiteral("Txt_MaxI"));
    EXPECT_EQ(low->text(), QStringLiteral("4.0000"));
}

TEST_F(Calibration5362, F5TakesTheUpperReadingEvenWithItsButtonDisabled) {
    for (const bool enabled : {true, false}) {
        auto w = opened<Frm_5362Initialisieren>();
        toUpperReading(w.get(), "5");
        type_into(box(w.get(), "Txt_MaxI"), "15");
        // Set by hand in both directions, so the second round shows that F5 does not depend on the
        // button.
        find_child<QPushButton>(w.get(), "But_Abschluss")->setEnabled(enabled);
        key(w.get(), Qt::Key_F5);
        EXPECT_EQ(sim.commands(), QStringList({logged("A2", 500), logged("A5", 4500)})) << enabled;
        EXPECT_EQ(states(w.get()), QStringLiteral("EDDDDEEEEE")) << enabled;
    }
}

TEST_F(Calibration5362, F6WritesTheTestDefaultsOfTheAmplifierAndEndsTheChange) {
    // Word 1 comes first with the reduced flags, then the defaults. Words 6, 7, 16 and 17 are the
    // same for both amplifiers, while the limits and hystereses in 10 to 13 differ.
    const struct {
        qint32 flags;
        Words words;
    } cases[] = {
        {0x0C10,
         {{1, 0x10},
          {6, 0},
          {7, 10000},
          {10, 6000},
          {11, 8000},
          {12, 100},
          {13, 100},
          {16, 0},
          {17, 0}}},
        {0x0400,
         {{1, 0},
          {6, 0},
          {7, 10000},
          {10, 5313},
          {11, 5625},
          {12, 63},
          {13, 63},
          {16, 0},
          {17, 0}}},
    };
    for (const auto& c : cases) {
        sim.setWord(1, c.flags);
        auto w = opened<Frm_5362Initialisieren>();
        key(w.get(), Qt::Key_F6);
        EXPECT_EQ(written(), c.words);
        EXPECT_EQ(sim.commands().last(), logged("T7", 0));
        // F6 relies on the unlock sent at opening; its T7 ends that change.
        EXPECT_FALSE(sim.commands().contains(unlock()));
        EXPECT_TRUE(find_child<QPushButton>(w.get(), "But_NeuesGerät")->isEnabled());
        EXPECT_FALSE(find_child<QPushButton>(w.get(), "But_Abschluss")->isEnabled());
        EXPECT_EQ(focused(), QStringLiteral("But_NeuesGerät"));
    }
}

TEST_F(Calibration5362, F7PreparesTheNextInstrument) {
    auto w = opened<Frm_5362Initialisieren>();
    click(w.get(), "Opt_Pt100");
    sim.setWord(8, 7);
    sim.clearLog();
    click(w.get(), "But_NeuesGerät");
    // The flags word is written from the chosen option and not read, so the Pt100 choice carries
    // over to the next instrument. For the same reason the pair read afterwards is 2 and 3.
    QStringList expected{unlock(), logged("T0", 1), logged("T1", 0)};
    expected << reads({2, 3, 14, 15, 8}) << logged("T0", 8) << logged("T1", 0);
    EXPECT_EQ(sim.commands(), expected);
    EXPECT_EQ(shared().instrument.g_config_word, 0);
    EXPECT_TRUE(option(w.get(), "Opt_Pt100")->isChecked());
    EXPECT_EQ(box(w.get(), "Txt_Null")->text(), QStringLiteral("380"));
    EXPECT_EQ(states(w.get()), QStringLiteral("EDDDDDDEDD"));
    EXPECT_EQ(focused(), QStringLiteral("But_Null"));
}

TEST_F(Calibration5362, OfflineACaptureShowsDemoAndTheStepStays) {
    for (const bool noPort : {false, true}) {
        SCOPED_TRACE(noPort ? "no port" : "demo mode");
        shared().link.g_demo_mode = !noPort;
        shared().link.g_no_port = noPort;
        auto w = open<Frm_5362Initialisieren>();
        EXPECT_TRUE(option(w.get(), "Opt_Pt100")->isChecked());
        EXPECT_EQ(box(w.get(), "Txt_Gain")->text(), QStringLiteral("Demo"));
        EXPECT_FALSE(interference(w.get())->isChecked());
        // Nothing was captured: neither capture leads on to the next step.
        for (const auto& [k, field] :
             {std::pair{Qt::Key_F2, "Txt_Null"}, std::pair{Qt::Key_F3, "Txt_Gain"}}) {
            key(w.get(), k);
            EXPECT_EQ(box(w.get(), field)->text(), QStringLiteral("Demo"));
            // A capture would have led from F2 to But_Max and from F3 to Txt_MinI; both stay shut
            // here.
            EXPECT_EQ(states(w.get()), QStringLiteral("EDDDDDEEDD"));
        }
        EXPECT_TRUE(sim.frames().isEmpty());
        EXPECT_TRUE(boxes.shown().isEmpty());
    }
}

TEST_F(Calibration5362, OfflineAnOutputStepSaysSoAndStays) {
    feedCaptures({15600});
    auto w = opened<Frm_5362Initialisieren>();
    key(w.get(), Qt::Key_F3); // the lower output point is driven
    ASSERT_EQ(states(w.get()), QStringLiteral("EDEEDDEEED"));
    enter_text(w.get(), "Txt_MinI", "5");
    ASSERT_EQ(states(w.get()), QStringLiteral("EDDEDDEEEE"));

    // The line is gone: the upper point is not driven, so its box stays shut.
    shared().link.g_no_port = true;
    sim.clearLog();
    boxes.answer(PromptAnswer::Ok);
    key(w.get(), Qt::Key_F4);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown().last().text,
              QStringLiteral("Demo Modus: es wurde nichts ins Gerät programmiert."));
    EXPECT_EQ(boxes.shown().last().title, QStringLiteral("Demo Modus"));
    EXPECT_EQ(states(w.get()), QStringLiteral("EDDEDDEEEE"));
    EXPECT_NE(focused(), QStringLiteral("Txt_MaxI"));
    EXPECT_TRUE(sim.frames().isEmpty());
}

TEST_F(Calibration5362, DemoModeChosenInTheCaptureLoopFailsTheStepAsCancelDoes) {
    const struct {
        const char* where;
        const char* command; // goes silent from its second transaction on
    } cases[] = {{"the second capture", "A1"}, {"the second read-back", "T2"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        // Accepting demo mode in the first round leaves the flag on, which would turn the second
        // into an offline run.
        shared().link.g_demo_mode = false;
        boxes.clear();
        feedCaptures({372});
        auto w = opened<Frm_5362Initialisieren>();
        shortTimeouts();
        auto seen = std::make_shared<int>(0);
        const QString silent = QString::fromUtf8(c.command);
        sim.onCommand(silent, [this, seen, silent](const SimFrame&) -> std::optional<SimReply> {
            if (silent == QStringLiteral("T2") && sim.selectedAddress() != 4)
                return std::nullopt;
            sim.setWord(4, 372);
            // The first transaction is answered, so the failure falls inside the loop and not at
            // its start.
            if (++*seen >= 2)
                return SimReply::none();
            return std::nullopt;
        });
        boxes.answer(PromptAnswer::Ok); // the link's offer of demo mode: take it
        key(w.get(), Qt::Key_F2);
        EXPECT_EQ(boxes.shown().size(), 1) << "only the link's box";
        EXPECT_EQ(written(), (Words{{1, 0x10}})) << "the amplifier chosen, no average";
        EXPECT_EQ(box(w.get(), "Txt_Null")->text(), QStringLiteral("Fehler Timeout Kommunikation"));
        EXPECT_EQ(states(w.get()), QStringLiteral("EDDDDDEEDD")) << "F2 again, not F3";
        // The title proves that demo mode is on; the step still ends with the timeout text and not
        // with Demo.
        EXPECT_TRUE(w->windowTitle().startsWith(QStringLiteral("Demo Modus – ")));
    }
}

TEST_F(Calibration5362, CtrlShiftFOpensTheFineTrimAndBeendenEndsTheChange) {
    stub_window(QStringLiteral("Frm_5362Feinabgleich"));
    auto w = opened<Frm_5362Initialisieren>();
    QTest::keyClick(w.get(), Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(host.opened(), QStringList({"Frm_5362Feinabgleich"}));
    EXPECT_EQ(ownerOf(QStringLiteral("Frm_5362Feinabgleich")),
              QStringLiteral("Frm_5362Initialisieren"));
    click(w.get(), "But_beenden");
    // T7 is the one command since opening: calling the fine trim sent nothing.
    EXPECT_EQ(sim.commands(), QStringList({logged("T7", 0)}));
    EXPECT_FALSE(w->isVisible());
}

} // namespace
