/*
 * Checks the V7537 calibration window and the arithmetic behind its output codes against a
 * simulated instrument. The fixture fills the memory words with telling values and lets the
 * simulator keep what the write commands send, so a read-back returns the number just written.
 * Opening the window reads the stored values and may offer a serial number; after that, captures
 * fill the input boxes, and pairs of measured outputs are turned into corrected codes. The last
 * serial number lives in the settings and is saved when the window closes, so tests close it
 * before they look there.
 */
#include "common/back_color.h"
#include "common/config.h"
#include "common/settings.h"
#include "common/shared.h"
#include "common/texts.h"
#include "instruments/isolating/calibration_7537.h"
#include "instruments/isolating/frm_7537initialisieren.h"
#include "support/calibration_fixture.h"
#include "support/isolating_fixture.h"

#include <QLabel>
#include <QScrollBar>
#include <QTest>

namespace {

const QString k7537Section = QStringLiteral("7537Initialisieren");

class Calibration7537 : public CalibrationWindowTest {
protected:
    void SetUp() override {
        CalibrationWindowTest::SetUp();
        assign_shared_texts(1);
        sim.setWord(0, 1500);
        // Each word holds a hundred times its own number, so a box filled from the wrong word
        // shows at once: 900 can only come from word 9.
        for (int w = 2; w <= 15; ++w)
            sim.setWord(w, 100 * w);
        sim.setWord(19, 0x203);
        sim.setWord(1, 0x31);
        // "T3" gives the serial number (word 0), "T4" the range word (word 1),
        // each with four digits; "B0" to "B6" store their output code and
        // answer with a data frame.
        give_serial_on_t3(sim);
        accept_range_word(sim);
        keep_output_codes(sim);
    }

    static QScrollBar* serialBar(QWidget* w) {
        return find_child<QScrollBar>(w, QStringLiteral("Scr_Serieno"));
    }
    // Picks the logged commands that begin with the given text. Opening the window logs many
    // reads, and this singles out the writes of interest.
    QStringList sent(const char* command) const {
        QStringList out;
        for (const QString& c : sim.commands())
            if (c.startsWith(QString::fromLatin1(command)))
                out << c;
        return out;
    }
    static QString question(int number) {
        return QStringLiteral("Das Gerät hat noch keine Seriennummer. Soll es die Seriennummer %1 "
                              "erhalten?")
            .arg(number);
    }
    // Cyan marks the step the user should do next. It is checked apart from highlighted(), which
    // the tests use for a value just read.
    static bool cyan(QWidget* w, const char* name) {
        return back_color(find_child<QWidget>(w, QString::fromUtf8(name))) == kCyan;
    }
};

// The results agree with start codes of 1900 and 6000, and 6100 for the upper end of pair 2. For
// pair 1, readings of 1.0 and 9.1 give 4100 / 8.1 = 506.2 steps per unit, so 1900 - 506.2 = 1394
// and 6000 + 0.9 * 506.2 = 6456. For pair 2, 4200 / 15 = 280 gives 1900 - 560 = 1340 and 6100 +
// 840 = 6940.
TEST_F(Calibration7537, CodesOfTheThreePairs) {
    const struct {
        int pair;
        double zero, full;
        qint32 low, high;
    } cases[] = {{0, 0.1, 0.9, 1388, 6512}, {1, 1.0, 9.1, 1394, 6456}, {2, 2.0, 17.0, 1340, 6940}};
    for (const auto& c : cases) {
        const OutputCorrection codes = pair_codes_7537(c.pair, c.zero, c.full);
        ASSERT_EQ(codes.outcome, OutputCorrection::Outcome::Codes) << c.pair;
        EXPECT_EQ(codes.lowCode, c.low) << c.pair;
        EXPECT_EQ(codes.highCode, c.high) << c.pair;
    }
    // Equal readings would mean a division by zero and have their own outcome. Readings 0.0001
    // apart can be divided but give about 41 million steps per unit, far outside any code.
    EXPECT_EQ(pair_codes_7537(1, 5, 5).outcome, OutputCorrection::Outcome::EqualReadings);
    EXPECT_EQ(pair_codes_7537(0, 0.5, 0.5001).outcome, OutputCorrection::Outcome::OutOfRange);
}

TEST_F(Calibration7537, OpeningShowsTheStoredValuesAndWritesNothing) {
    auto w = open<Frm_7537Initialisieren>();
    // Word 1 comes last, after the unlock, because the version in word 19 decides whether an
    // unlock is sent. A valid range word such as 0x31 is left as it is, so no T4 appears.
    QStringList expected = reads({0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 19});
    expected << unlock() << reads({1});
    EXPECT_EQ(sim.commands(), expected);
    EXPECT_EQ(box(w.get(), "Txt_Serieno")->text(), "1500");
    EXPECT_TRUE(highlighted(box(w.get(), "Txt_Serieno")));
    EXPECT_EQ(serialBar(w.get())->value(), 1500);
    EXPECT_EQ(shared().calibration.g_serial_number, 1500);
    EXPECT_EQ(box(w.get(), "Txt_0V1")->text(), "200");
    EXPECT_EQ(box(w.get(), "Txt_20mA20")->text(), "900");
    EXPECT_FALSE(highlighted(box(w.get(), "Txt_20mA20")));
    EXPECT_EQ(box(w.get(), "Txt_A0V1")->text(), "1000");
    EXPECT_EQ(box(w.get(), "Txt_A1V1")->text(), "1300");
    EXPECT_EQ(box(w.get(), "Txt_A20mA20")->text(), "1500");
    // The version is shown in hex digits: 0x203 reads as 203, not 515.
    EXPECT_EQ(box(w.get(), "Txt_Version")->text(), "203");
    EXPECT_TRUE(boxes.shown().isEmpty());

    // Older firmware takes no unlock and shows no version; an erased range
    // word becomes 0..1 V in and out.
    sim.setWord(19, 511);
    sim.setWord(1, -1);
    sim.clearLog();
    auto old = open<Frm_7537Initialisieren>();
    EXPECT_FALSE(sim.commands().contains(unlock()));
    EXPECT_TRUE(box(old.get(), "Txt_Version")->text().isEmpty());
    // The last three commands are the read of word 1 and the T4 that replaces its -1 with 0.
    EXPECT_EQ(sim.commands().mid(sim.commands().size() - 3),
              (QStringList{logged("T0", 1), logged("T2", 0), logged("T4", 0)}));
    EXPECT_EQ(sim.word(1), 0);
}

// Words of 0, 99, 3001 and -1 count as no serial number, and the window offers the stored number
// plus one, or 101 when none is stored. The row order matters: settings last from one case to the
// next, so the two rows without a stored number come first, and the first of them declines and
// leaves nothing behind.
TEST_F(Calibration7537, ASerialNumberIsWrittenOnlyWhenTheUserTakesIt) {
    const struct {
        qint32 word0;
        std::optional<QString> stored;
        int offered;
        PromptAnswer answer;
    } cases[] = {
        {0, std::nullopt, 101, PromptAnswer::No},
        {99, std::nullopt, 101, PromptAnswer::Yes},
        {3001, QStringLiteral("2500"), 2501, PromptAnswer::Yes},
        {-1, QStringLiteral("4999"), 5000, PromptAnswer::Yes},
        {0, QStringLiteral("1200"), 1201, PromptAnswer::No},
    };
    for (const auto& c : cases) {
        sim.setWord(0, c.word0);
        if (c.stored)
            settings().save(k7537Section, kSerialKey, *c.stored);
        boxes.clear();
        boxes.answer(c.answer);
        sim.clearLog();
        auto w = open<Frm_7537Initialisieren>();
        ASSERT_EQ(boxes.shown().size(), 1);
        EXPECT_EQ(boxes.shown()[0].text, question(c.offered));
        if (c.answer == PromptAnswer::Yes) {
            EXPECT_EQ(serialBar(w.get())->value(), c.offered);
            EXPECT_EQ(sent("T3"), QStringList{logged("T3", c.offered)});
            EXPECT_EQ(sim.word(0), c.offered);
            EXPECT_EQ(box(w.get(), "Txt_Serieno")->text(), QString::number(c.offered));
            // The number is saved by closing the window, so this has to come before the settings
            // are read.
            w->close();
            EXPECT_EQ(settings().get(k7537Section, kSerialKey), QString::number(c.offered));
        } else {
            EXPECT_TRUE(sent("T3").isEmpty());
            EXPECT_EQ(sim.word(0), c.word0);
            // The box and the bar show the last number used: the bar's first
            // step gives the number declined, in sight.
            const int last = c.offered - 1;
            EXPECT_EQ(serialBar(w.get())->value(), last);
            EXPECT_EQ(box(w.get(), "Txt_Serieno")->text(), QString::number(last));
            w->close();
            EXPECT_EQ(settings().get(k7537Section, kSerialKey), c.stored.value_or(QString()))
                << "nothing given, nothing kept";
        }
    }
}

// 5000 is the last number that can be given, so a stored 5000 leaves no next one, and abc has no
// next number at all. Both end in a message without a question, and word 0 stays at 50.
TEST_F(Calibration7537, NoNumberIsOfferedBeyondTheLastOrFromATextThatIsNone) {
    for (const char* stored : {"5000", "abc"}) {
        sim.setWord(0, 50);
        settings().save(k7537Section, kSerialKey, QString::fromLatin1(stored));
        boxes.clear();
        boxes.answer(PromptAnswer::Ok);
        sim.clearLog();
        auto w = open<Frm_7537Initialisieren>();
        ASSERT_EQ(boxes.shown().size(), 1) << stored;
        EXPECT_EQ(boxes.shown()[0].icon, PromptIcon::Exclamation);
        EXPECT_TRUE(sent("T3").isEmpty()) << stored;
        EXPECT_EQ(sim.word(0), 50);
    }
}

TEST_F(Calibration7537, AfterADeclinedProposalTheBarGoesOnFromWhatItShows) {
    sim.setWord(0, 0);
    settings().save(k7537Section, kSerialKey, QStringLiteral("1200"));
    boxes.answer(PromptAnswer::No);
    auto w = open<Frm_7537Initialisieren>();
    ASSERT_EQ(box(w.get(), "Txt_Serieno")->text(), "1200");
    sim.clearLog();
    // The step has to start from the 1200 on display and not from the 0 in the instrument, which
    // gives 1201.
    serialBar(w.get())->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(sent("T3"), QStringList{logged("T3", 1201)});
    EXPECT_EQ(box(w.get(), "Txt_Serieno")->text(), "1201");
    EXPECT_EQ(sim.word(0), 1201);
}

TEST_F(Calibration7537, TheScrollBarWritesEveryNumberAndReadsItBack) {
    auto w = opened<Frm_7537Initialisieren>();
    QScrollBar* bar = serialBar(w.get());
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    // Two steps give two full rounds of write and read-back; they are not merged into one write of
    // 1502. opened() is used here because the list holds nothing from the load.
    EXPECT_EQ(sim.commands(), (QStringList{logged("T3", 1501), logged("T0", 0), logged("T2", 0),
                                           logged("T3", 1502), logged("T0", 0), logged("T2", 0)}));
    EXPECT_EQ(box(w.get(), "Txt_Serieno")->text(), "1502");
    EXPECT_TRUE(highlighted(box(w.get(), "Txt_Serieno")));
    EXPECT_EQ(shared().calibration.g_serial_number, 1502);
    EXPECT_TRUE(bar->isEnabled());
}

TEST_F(Calibration7537, InputCaptures) {
    auto w = opened<Frm_7537Initialisieren>();
    // One click runs the four zero captures A0 to A3 in turn, and each is followed by a read of
    // its own word, 2 to 5.
    click(w.get(), "But_0V1");
    QStringList expected;
    const char* commands[] = {"A0", "A1", "A2", "A3"};
    for (int i = 0; i < 4; ++i)
        expected << logged(commands[i], 0) << reads({2 + i});
    EXPECT_EQ(sim.commands(), expected);
    EXPECT_EQ(box(w.get(), "Txt_0V100")->text(), "400");
    EXPECT_TRUE(highlighted(box(w.get(), "Txt_0V100")));

    sim.clearLog();
    click(w.get(), "But_100V100");
    // This capture sends A7 twice before word 8 is read.
    EXPECT_EQ(sim.commands(),
              (QStringList{logged("A7", 0), logged("A7", 0), logged("T0", 8), logged("T2", 0)}));
    EXPECT_EQ(box(w.get(), "Txt_100V100")->text(), "800");

    // A capture the instrument refuses shows why and reads nothing back.
    shortTimeouts();
    sim.clearLog();
    sim.injectFault(SimInstrument::Fault::DeviceError, Link::kAttempts);
    boxes.answer(PromptAnswer::Cancel); // the link's failure box: stay online
    click(w.get(), "But_10V10");
    // The refused A6 is repeated up to the link's limit. No T0 follows, since the word would still
    // hold the value from before the capture.
    EXPECT_EQ(sim.commands(), QStringList(Link::kAttempts, logged("A6", 0)));
    EXPECT_EQ(box(w.get(), "Txt_10V10")->text(), shared().link.g_last_error_text);
}

// Walks through one pair. A button sends its start code, 1900 for the low end and 6000 for the
// high end, and waits for the measured voltage in its box. Leaving the low box only formats the
// entry and marks the next button; leaving the high box computes and writes both codes.
TEST_F(Calibration7537, TheStepsOfOneOutputRange) {
    auto w = opened<Frm_7537Initialisieren>();
    click(w.get(), "But_A0V1");
    EXPECT_EQ(sim.commands(), QStringList{logged("B0", 1900)});
    EXPECT_TRUE(box(w.get(), "Txt_A0V1")->text().isEmpty());
    EXPECT_TRUE(cyan(w.get(), "Txt_A0V1"));
    EXPECT_EQ(focused(), "Txt_A0V1");

    type_into(box(w.get(), "Txt_A0V1"), "0.1");
    leave(box(w.get(), "Txt_A0V1"));
    EXPECT_EQ(box(w.get(), "Txt_A0V1")->text(), "0.100");
    EXPECT_FALSE(cyan(w.get(), "Txt_A0V1"));
    EXPECT_TRUE(cyan(w.get(), "But_A1V1"));
    EXPECT_EQ(focused(), "But_A1V1");

    sim.clearLog();
    click(w.get(), "But_A1V1");
    EXPECT_EQ(sim.commands(), QStringList{logged("B4", 6000)});
    // The 1 V step marks its button and leaves its box uncoloured.
    EXPECT_TRUE(cyan(w.get(), "But_A1V1"));
    EXPECT_FALSE(cyan(w.get(), "Txt_A1V1"));
    EXPECT_EQ(focused(), "Txt_A1V1");

    type_into(box(w.get(), "Txt_A1V1"), "0.9");
    sim.clearLog();
    leave(box(w.get(), "Txt_A1V1"));
    // Readings of 0.1 and 0.9 give 4100 / 0.8 = 5125 steps per volt, a shift of 512.5 at both
    // ends, so 1900 becomes 1388 and 6000 becomes 6512. The codes are read back from words 10 and
    // 13, and from then on the boxes show codes instead of volts.
    EXPECT_EQ(sim.commands(), (QStringList{logged("B0", 1388), logged("B4", 6512), logged("T0", 10),
                                           logged("T2", 0), logged("T0", 13), logged("T2", 0)}));
    EXPECT_EQ(box(w.get(), "Txt_A0V1")->text(), "1388");
    EXPECT_EQ(box(w.get(), "Txt_A1V1")->text(), "6512");
    EXPECT_TRUE(cyan(w.get(), "But_A0V10"));
    EXPECT_EQ(focused(), "But_A0V10");
    EXPECT_TRUE(boxes.shown().isEmpty());

    // The codes written end the step: leaving the box again computes nothing.
    sim.clearLog();
    // The box now holds 6512, which would be far out of range if it were taken as a voltage.
    box(w.get(), "Txt_A1V1")->setFocus();
    leave(box(w.get(), "Txt_A1V1"));
    EXPECT_TRUE(sim.commands().isEmpty());
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(Calibration7537, TwentyMilliampsWithoutAZeroEntryAndOutOfRangeEntries) {
    auto w = opened<Frm_7537Initialisieren>();
    click(w.get(), "But_A0mA20");
    enter_text(w.get(), "Txt_A0mA20", "2");
    click(w.get(), "But_A20mA20");
    sim.clearLog();
    // The pair is complete with this entry, and both codes go out before the read-backs, so the
    // first two commands are compared.
    enter_text(w.get(), "Txt_A20mA20", "17");
    EXPECT_EQ(sim.commands().mid(0, 2), (QStringList{logged("B2", 1340), logged("B6", 6940)}));
    // After the last pair nothing is marked.
    for (const char* name : {"But_A0V1", "But_A20mA20", "Txt_A20mA20"})
        EXPECT_FALSE(cyan(w.get(), name)) << name;

    // Beyond the accepted range the value is clamped, with its message.
    click(w.get(), "But_A0V10");
    enter_text(w.get(), "Txt_A0V10", "1");
    click(w.get(), "But_A10V10");
    boxes.answer(PromptAnswer::Ok);
    sim.clearLog();
    enter_text(w.get(), "Txt_A10V10", "12");
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text, "Der Wert ist zu hoch, er wird angepasst");
    EXPECT_EQ(boxes.shown()[0].title, "Wertanpassen");
    // 12 is cut to 11.00, the upper limit of this box, and the codes follow from the cut value:
    // 4100 / 10 = 410 steps per volt gives 1900 - 410 = 1490 and 6000 - 410 = 5590.
    const OutputCorrection clamped = pair_codes_7537(1, 1.0, 11.0);
    EXPECT_EQ(sim.commands().mid(0, 2),
              (QStringList{logged("B1", clamped.lowCode), logged("B5", clamped.highCode)}));
}

TEST_F(Calibration7537, ATextThatIsNoNumberComputesNothing) {
    auto w = opened<Frm_7537Initialisieren>();
    click(w.get(), "But_A10V10");
    boxes.answer(PromptAnswer::Ok);
    sim.clearLog();
    enter_text(w.get(), "Txt_A10V10", "abc");
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text, "Es sind nur Werte zwischen 5.00 und 11.00 möglich!");
    EXPECT_EQ(boxes.shown()[0].title, "Falscheingabe");
    // The box falls back to 9.100, but no codes are computed from that number.
    EXPECT_EQ(box(w.get(), "Txt_A10V10")->text(), "9.100");
    EXPECT_TRUE(sim.commands().isEmpty());

    // Equal readings give no codes: told, nothing sent, the step stays.
    click(w.get(), "But_A0V10");
    // 5 is accepted in both boxes of this pair, so the refusal comes from the calculation and not
    // from the limits.
    enter_text(w.get(), "Txt_A0V10", "5");
    click(w.get(), "But_A10V10");
    boxes.answer(PromptAnswer::Ok);
    sim.clearLog();
    enter_text(w.get(), "Txt_A10V10", "5");
    ASSERT_EQ(boxes.shown().size(), 2);
    EXPECT_EQ(boxes.shown()[1].text,
              output_correction_refusal(OutputCorrection::Outcome::EqualReadings));
    EXPECT_TRUE(sim.commands().isEmpty());
}

TEST_F(Calibration7537, ExitSetsGainAndZeroBeforeTheChangeEnds) {
    auto w = opened<Frm_7537Initialisieren>();
    click(w.get(), "But_Beenden");
    // A frame is a colon, the command, four hex digits and a checksum, the two's complement of the
    // sum of the characters after the colon. T52710 adds up to 0x153, so the checksum is 0x100 -
    // 0x53 = AD. T5 carries 10000, T6 and T7 carry 0.
    EXPECT_EQ(frames(), (QStringList{":T52710AD", ":T60000B6", ":T70000B5"}));
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(settings().get(k7537Section, kSerialKey), "1500");

    // The close box sends nothing.
    auto again = opened<Frm_7537Initialisieren>();
    // Closing the window directly skips the three frames that But_Beenden sends.
    again->close();
    EXPECT_TRUE(sim.frames().isEmpty());
}

TEST_F(Calibration7537, EnglishTexts) {
    shared().options.g_language = 2;
    auto w = open<Frm_7537Initialisieren>();
    EXPECT_EQ(w->windowTitle(), "Hardware configuration: V7537");
    EXPECT_EQ(find_child<QLabel>(w.get(), "Lbl_Ausgang")->text(), "Configuration output circuit:");
    EXPECT_EQ(find_child<QLabel>(w.get(), "Lbl_A20mA20")->text(), "Output = 20mA (0 ... 20mA)");
    EXPECT_EQ(find_child<QLabel>(w.get(), "Lbl_Serienummer")->text(), "Serial#");
    EXPECT_EQ(button(w.get(), "But_Beenden")->text(), "E&xit");
    // This caption reads the same in both languages, while the labels and But_Beenden are
    // translated.
    EXPECT_EQ(button(w.get(), "But_A0V1")->text(), "Eichen 0V (0...1V)");
}

} // namespace
