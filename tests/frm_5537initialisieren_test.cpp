/*
 * Drives a calibration dialog against a simulated instrument and checks both what the operator
 * reads in the text boxes and what goes over the line. The fixture gives the simulator a handler
 * for each capture command that stores a value tied to its word, so a box showing 1009 proves that
 * word 9 was captured and read back. The tests open the window, click buttons by object name and
 * compare the simulator's command log and words. Message boxes are answered from a script, which
 * has to be filled before the action that raises them.
 */
#include "common/shared.h"
#include "instruments/transducer/frm_5537initialisieren.h"
#include "link/link.h"
#include "support/calibration_fixture.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// The capture commands and the word each stores, as the instrument has them.
const std::pair<const char*, int> kCaptures[] = {{"A0", 9}, {"A1", 10}, {"A2", 5}, {"A3", 6},
                                                 {"A4", 7}, {"A5", 8},  {"A6", 1}, {"A7", 2},
                                                 {"A8", 3}, {"A9", 4}};

// These ten boxes stand in another order than kCaptures, so the two tables must not be paired by
// index: entry 3 is Txt_0_10V here, while A3 fills Txt_G_1V.
const char* const kCalibrationBoxes[] = {"Txt_0_20mA", "Txt_G_20mA", "Txt_0_1V",   "Txt_0_10V",
                                         "Txt_G_1V",   "Txt_G_10V",  "Txt_G_300C", "Txt_0_300C",
                                         "Txt_G_100C", "Txt_0_100C"};
// Kept in the order of words 13 to 16, on which the list of substitutes in the erased-instrument
// test relies.
const char* const kFrequencyBoxes[] = {"Txt_0Hz_Fout1", "Txt_2kHz_Fout1", "Txt_0Hz_Fout2",
                                       "Txt_2kHz_Fout2"};

class V5537Calibration : public CalibrationWindowTest {
protected:
    void SetUp() override {
        CalibrationWindowTest::SetUp();
        // Each capture stores a test value of its own: 1000 + its word.
        for (const auto& [command, word] : kCaptures)
            sim.onCommand(QString::fromUtf8(command),
                          [this, w = word](const SimFrame&) -> std::optional<SimReply> {
                              // The word number is copied into the handler because the loop's own
                              // variable is gone by the time a button sends the command.
                              sim.setWord(w, 1000 + w);
                              // Without a reply from the handler the simulator answers as usual,
                              // so the capture still counts as taken.
                              return std::nullopt;
                          });
        for (int word = 0; word <= 17; ++word)
            sim.setWord(word, 0);
        // Words 13 to 16 hold the four frequencies. These starting values lie within 0 to 8000, so
        // opening the window raises no range message unless a test sets other ones.
        sim.setWord(13, 0);
        sim.setWord(14, 2000);
        sim.setWord(15, 0);
        sim.setWord(16, 1000);
    }
    static QStringList shown(QWidget* w, std::initializer_list<const char*> names) {
        QStringList out;
        for (const char* n : names)
            out << box(w, n)->text();
        return out;
    }
};

TEST_F(V5537Calibration, TheZeroButtonCapturesFourRangesEachWithItsPauseAndRead) {
    auto w = opened<Frm_5537Initialisieren>();
    // What the range's box says while its word is being read.
    QStringList duringRead;
    // T2 is the read itself, so the handler sees the window at the moment the value is asked for.
    // Boxes that already hold a number are skipped, hence four entries also show that a range is
    // finished before the next one begins.
    sim.onCommand(QStringLiteral("T2"), [&](const SimFrame&) -> std::optional<SimReply> {
        for (const char* name : {"Txt_0_20mA", "Txt_0_1V", "Txt_0_10V", "Txt_0_100C"})
            if (box(w.get(), name)->text().startsWith("Sende"))
                duringRead << box(w.get(), name)->text();
        return std::nullopt;
    });
    // Each read waits 700 ms for the instrument to store the value: 70 here.
    link().timing().window_pause_percent = 10;
    QElapsedTimer clock;
    clock.start();
    click(w.get(), "But_Zero");
    // Four pauses of 70 ms make at least 280 ms. An upper limit would only make the test fail on a
    // slow machine.
    EXPECT_GE(clock.elapsed(), 4 * 70);

    // One unlock serves all four ranges. A range sends its capture, selects its word with T0 and
    // reads it with T2: A0, then T0 with 9, then T2.
    QStringList expected{unlock()};
    for (const auto& [command, word] : {std::pair{"A0", 9}, {"A2", 5}, {"A4", 7}, {"A6", 1}})
        expected << logged(command, 0) << logged("T0", word) << logged("T2", 0);
    EXPECT_EQ(sim.commands(), expected);
    EXPECT_EQ(duringRead, (QStringList{"Sende A0", "Sende A2", "Sende A4", "Sende A6"}));
    EXPECT_EQ(shown(w.get(), {"Txt_0_20mA", "Txt_0_1V", "Txt_0_10V", "Txt_0_100C"}),
              (QStringList{"1009", "1005", "1007", "1001"}));
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(V5537Calibration, EachOtherButtonCapturesItsOwnWord) {
    auto w = opened<Frm_5537Initialisieren>();
    const struct {
        const char* button;
        const char* command;
        const char* box;
        int word;
    } steps[] = {{"But_Zero300C", "A8", "Txt_0_300C", 3}, {"But_Gain20mA", "A1", "Txt_G_20mA", 10},
                 {"But_Gain1V", "A3", "Txt_G_1V", 6},     {"But_Gain10V", "A5", "Txt_G_10V", 8},
                 {"But_Gain300C", "A9", "Txt_G_300C", 4}, {"But_Gain100C", "A7", "Txt_G_100C", 2}};
    for (const auto& s : steps) {
        // With the log cleared per step, the comparison shows that each of these buttons unlocks
        // for itself.
        sim.clearLog();
        click(w.get(), s.button);
        EXPECT_EQ(sim.commands(), (QStringList{unlock(), logged(s.command, 0), logged("T0", s.word),
                                               logged("T2", 0)}))
            << s.button;
        EXPECT_EQ(box(w.get(), s.box)->text(), QString::number(1000 + s.word)) << s.button;
    }
}

TEST_F(V5537Calibration, OfflineNoDemoValueShowsAsReadOrCaptured) {
    for (const bool noPort : {false, true}) {
        SCOPED_TRACE(noPort ? "no port" : "demo mode");
        // Exactly one of the two flags is set in each pass, so both ways of being offline are
        // tested on their own.
        shared().link.g_demo_mode = !noPort;
        shared().link.g_no_port = noPort;
        auto w = open<Frm_5537Initialisieren>();
        for (const char* name : kCalibrationBoxes)
            EXPECT_EQ(box(w.get(), name)->text(), "Demo") << name;
        // The frequencies are values to edit and write, not readings.
        for (const char* name : kFrequencyBoxes)
            EXPECT_EQ(box(w.get(), name)->text(), noPort ? "0" : "11") << name;
        click(w.get(), "But_Zero");
        EXPECT_EQ(shown(w.get(), {"Txt_0_20mA", "Txt_0_1V", "Txt_0_10V", "Txt_0_100C"}),
                  QStringList(4, "Demo"));
        for (const char* button : {"But_Zero300C", "But_Gain20mA", "But_Gain1V", "But_Gain10V",
                                   "But_Gain300C", "But_Gain100C"}) {
            click(w.get(), button);
            // All ten boxes are compared after each click, which also catches a button that fills
            // a neighbour's box.
            for (const char* name : kCalibrationBoxes)
                EXPECT_EQ(box(w.get(), name)->text(), "Demo") << button << " " << name;
        }
        EXPECT_TRUE(sim.frames().isEmpty());
    }
}

TEST_F(V5537Calibration, AnErasedInstrumentShowsMinusOneAndTheFrequencySubstitutes) {
    for (int word = 1; word <= 16; ++word)
        sim.setWord(word, -1);
    // The answers are queued before the window opens because the messages appear while it loads:
    // one for each frequency box, as -1 lies below 0.
    for (int i = 0; i < 4; ++i)
        boxes.answer(PromptAnswer::Ok);
    auto w = opened<Frm_5537Initialisieren>();
    // The calibration values have no such range check, so -1 is shown as it was read.
    for (const char* name : kCalibrationBoxes)
        EXPECT_EQ(box(w.get(), name)->text(), "-1") << name;
    EXPECT_EQ(shown(w.get(), {kFrequencyBoxes[0], kFrequencyBoxes[1], kFrequencyBoxes[2],
                              kFrequencyBoxes[3]}),
              (QStringList{"0", "2000", "0", "1000"}));
    ASSERT_EQ(boxes.shown().size(), 4);
    for (const ShownBox& b : boxes.shown()) {
        EXPECT_EQ(b.text, "Es sind nur Werte zwischen 0 und 8000 möglich!");
        EXPECT_EQ(b.title, "Falscheingabe");
        EXPECT_EQ(b.icon, PromptIcon::Critical);
    }
    // The substitutes are what programming writes.
    click(w.get(), "But_program");
    // The words held -1 until this click, so 0, 2000 and 1000 can only have come from the boxes.
    EXPECT_EQ(sim.word(13), 0);
    EXPECT_EQ(sim.word(14), 2000);
    EXPECT_EQ(sim.word(16), 1000);
}

TEST_F(V5537Calibration, ProgrammingWritesTheFrequenciesTheTypeAndTheWholeRange) {
    // Two markers: word 17 has to keep its 2 through programming, while word 11 has to lose its
    // 1234.
    sim.setWord(17, 2);
    sim.setWord(11, 1234);
    auto w = opened<Frm_5537Initialisieren>();
    enter_text(w.get(), "Txt_2kHz_Fout1", "2500");
    click(w.get(), "But_program");
    // The comparison includes the order: first the four frequencies, then 0x5537 in word 0, then 0
    // and 10000 in words 11 and 12.
    EXPECT_EQ(written(),
              (QList<QPair<int, qint32>>{
                  {13, 0}, {14, 2500}, {15, 0}, {16, 1000}, {0, 0x5537}, {11, 0}, {12, 10000}}));
    EXPECT_EQ(sim.commands().first(), unlock());
    EXPECT_EQ(sim.commands().last(), logged("T7", 0));
    EXPECT_EQ(sim.word(17), 2);
    EXPECT_TRUE(w->isVisible());

    sim.clearLog();
    click(w.get(), "But_beenden");
    // This button writes seven words again before it closes the window, so leaving with it is not
    // the same as the close box.
    EXPECT_EQ(written().size(), 7);
    EXPECT_FALSE(w->isVisible());
}

TEST_F(V5537Calibration, TheCloseBoxLeavesWithoutWritingAndEscapeStays) {
    auto w = opened<Frm_5537Initialisieren>();
    // The edit gives the test something to lose: if closing wrote the boxes, word 14 would end as
    // 2500 instead of 2000.
    enter_text(w.get(), "Txt_2kHz_Fout1", "2500");
    // A calibration window is left by its own buttons or the close box only.
    QTest::keyClick(w.get(), Qt::Key_Escape);
    EXPECT_TRUE(w->isVisible());
    w->close();
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(w->result(), QDialog::Rejected);
    EXPECT_TRUE(sim.commands().isEmpty()) << sim.commands().join(' ').toStdString();
    EXPECT_EQ(sim.word(14), 2000);
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(V5537Calibration, AFrequencyButtonWritesItsOneWord) {
    auto w = opened<Frm_5537Initialisieren>();
    enter_text(w.get(), "Txt_0Hz_Fout2", "25");
    click(w.get(), "But_ZeroFout2");
    // The exact list also shows that a single-word button sends no closing T7, unlike But_program.
    EXPECT_EQ(sim.commands(), (QStringList{unlock(), logged("T0", 15), logged("T1", 25)}));
}

TEST_F(V5537Calibration, EveryChangeOfAFrequencyBoxIsChecked) {
    auto w = opened<Frm_5537Initialisieren>();
    QLineEdit* gain = box(w.get(), "Txt_2kHz_Fout1");
    // Typed key by key: 9, 90, 900 pass, 9000 gives way to the substitute.
    boxes.answer(PromptAnswer::Ok);
    type_into(gain, "9000");
    // One message and not two: putting in 2000 changes the box once more, but that value is in
    // range and passes.
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(gain->text(), "2000");
    // Set by the window's own code too.
    boxes.answer(PromptAnswer::Ok);
    box(w.get(), "Txt_2kHz_Fout2")->setText("abc");
    EXPECT_EQ(box(w.get(), "Txt_2kHz_Fout2")->text(), "1000");
    EXPECT_EQ(boxes.shown().size(), 2);
    gain->setText("4000");
    click(w.get(), "But_GainFout1");
    EXPECT_EQ(sim.word(14), 4000);
}

TEST_F(V5537Calibration, AFailedCaptureOrReadBackSaysFehler) {
    shortTimeouts();
    auto w = opened<Frm_5537Initialisieren>();
    // An old number stands in the box so that the test can tell whether a failure replaces it;
    // left there, it would look like a fresh capture.
    box(w.get(), "Txt_G_1V")->setText("4711");
    sim.onCommand(QStringLiteral("T2"), [](const SimFrame&) { return SimReply::none(); });
    boxes.answer(PromptAnswer::Cancel); // the link's offer of demo mode
    click(w.get(), "But_Gain1V");
    EXPECT_EQ(box(w.get(), "Txt_G_1V")->text(), "Fehler");

    // A capture the instrument does not take is not read back; the zero
    // step ends there.
    sim.clearLog();
    sim.onCommand(QStringLiteral("A2"), [](const SimFrame&) { return SimReply::none(); });
    // T2 goes back to the simulator's own answer. Otherwise the read of the first range would fail
    // and A2 would not be reached.
    sim.onCommand(QStringLiteral("T2"), [](const SimFrame&) { return std::optional<SimReply>{}; });
    boxes.answer(PromptAnswer::Cancel);
    click(w.get(), "But_Zero");
    // The range finished before the failure keeps its value, 1000 + 9.
    EXPECT_EQ(box(w.get(), "Txt_0_20mA")->text(), "1009");
    EXPECT_EQ(box(w.get(), "Txt_0_1V")->text(), "Fehler");
    EXPECT_FALSE(sim.commands().contains(logged("A4", 0)));
    EXPECT_FALSE(sim.commands().contains(logged("T0", 5)));
}

TEST_F(V5537Calibration, AFailedLoadWritesNoFrequencies) {
    shortTimeouts();
    sim.onCommand(QStringLiteral("T2"), [this](const SimFrame&) -> std::optional<SimReply> {
        // T2 carries no address, so the word chosen by the T0 before it tells which read this is.
        // The read of word 16 stays unanswered.
        if (sim.selectedAddress() == 16)
            return SimReply::none();
        return std::nullopt;
    });
    boxes.answer(PromptAnswer::Cancel); // the link's offer of demo mode
    boxes.answer(PromptAnswer::Ok);     // the load's one failure box
    auto w = opened<Frm_5537Initialisieren>();
    // One unread frequency blocks the buttons of the others too, even But_ZeroFout1, whose word 13
    // is not the one left unanswered.
    for (const char* name : {"But_program", "But_beenden", "But_ZeroFout1", "But_GainFout2"})
        EXPECT_FALSE(button(w.get(), QString::fromUtf8(name))->isEnabled()) << name;
    // Capturing does not need the frequencies and stays possible.
    EXPECT_TRUE(button(w.get(), "But_Zero")->isEnabled());
}

} // namespace
