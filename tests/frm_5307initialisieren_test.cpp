/*
 * Drives the calibration window Frm_5307Initialisieren against a simulated instrument and checks
 * what it sends, shows and reports. The fixture fills the simulator's memory words. A test then
 * opens the window, clicks buttons or leaves text boxes, and compares the logged commands with the
 * box texts, highlights, focus and message boxes. Replies that differ from the normal ones, and
 * the answers to message boxes, have to be set up before the click that needs them, because the
 * window handles the whole exchange inside that click. Tests of the opening itself use open, which
 * keeps the opening commands in the log; the step tests use opened, whose log holds only what
 * follows.
 */
#include "common/config.h"
#include "common/controls.h"
#include "common/shared.h"
#include "common/texts.h"
#include "common/window_registry.h"
#include "instruments/conductivity/frm_5307initialisieren.h"
#include "support/calibration_checks.h"
#include "support/silent_words.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

class Calibration5307 : public CalibrationChecksTest {
protected:
    void SetUp() override {
        CalibrationChecksTest::SetUp();
        assign_shared_texts(1);
        // A calibrated V5307 with its settings.
        sim.setWord(0, 0x5307);
        // Bit 8 of word 1 marks the inductive probe. It is clear in 0x0003, so tests start with
        // the conductive probe unless they call inductiveV5768.
        sim.setWord(1, 0x0003);
        sim.setWord(5, 1000);
        sim.setWord(7, 440);
        sim.setWord(8, 15700);
        // Each word gets a value derived from its own address, so a box showing 1012 can only have
        // come from word 12. The second loop uses 2000 for the same reason: 2041 is word 41.
        for (int w = 9; w <= 29; ++w)
            sim.setWord(w, 1000 + w);
        for (int w = 38; w <= 45; ++w)
            sim.setWord(w, 2000 + w);
        // Has to follow the loop above, which also writes word 40. The K factor is this word
        // divided by a million, so 15584 shows as 0.015584, the value that is not marked red.
        sim.setWord(40, 15584);
    }

    // A V5768 with its inductive probe.
    void inductiveV5768() {
        // Only the identity and the configuration word change; the probe's own words 38 to 45 come
        // from SetUp. 0x0105 has bit 8 set, and also bits 0 and 2, which a click on the probe box
        // would clear. An unwanted write on opening would therefore be visible in word 1.
        sim.setWord(0, 0x5768);
        sim.setWord(1, 0x0105);
    }
};

TEST_F(Calibration5307, OpeningAV5307ShowsWhatItHoldsAndWritesNothing) {
    sim.setWord(40, 15000);
    auto w = open<Frm_5307Initialisieren>();
    // The whole list is compared, so the order of the reads is fixed too: configuration word,
    // identity, captured values, then word 5 and the K factor in word 40. A read added to the
    // opening must be added here.
    EXPECT_EQ(sim.commands(), reads({1, 0, 9, 29, 10, 12, 14, 16, 7, 8, 5, 40}));
    EXPECT_TRUE(sim.writes().isEmpty());
    EXPECT_TRUE(option(w.get(), "Opt_5307")->isChecked());
    EXPECT_FALSE(option(w.get(), "Opt_5376")->isChecked());
    // The window also stores the configuration word it has read in the shared instrument state,
    // where the probe switch later updates it.
    EXPECT_EQ(shared().instrument.g_config_word, 0x0003);

    const struct {
        const char* box;
        qint32 word;
    } shown[] = {{"Txt_uSmin_0", 9}, {"Txt_uSmin_1", 29}, {"Txt_20uS", 10}, {"Txt_200uS", 12},
                 {"Txt_2mS", 14},    {"Txt_20mS", 16},    {"Txt_temp0", 7}, {"Txt_temp100", 8}};
    for (const auto& s : shown) {
        EXPECT_EQ(box(w.get(), s.box)->text(), QString::number(sim.word(s.word))) << s.box;
        EXPECT_TRUE(highlighted(box(w.get(), s.box))) << s.box;
    }
    EXPECT_EQ(box(w.get(), "Txt_20uS100")->text(), QStringLiteral("AD-Val"));
    // A V5307 has no temperature output and no inductive probe.
    EXPECT_TRUE(button(w.get(), "But_Eichen_mAmin_1")->isHidden());
    EXPECT_TRUE(box(w.get(), "Txt_20mA_1")->isHidden());
    EXPECT_TRUE(find_child<QCheckBox>(w.get(), "Chk_Induktiv")->isHidden());
    EXPECT_TRUE(box(w.get(), "Txt_uSmin_12")->isHidden());
    EXPECT_FALSE(button(w.get(), "But_Eichen_mAmin_2")->isHidden());
    // A K factor other than the Pt100's stands out.
    QLineEdit* k = box(w.get(), "Txt_LinWert");
    // 15000 / 1000000 = 0.015, shown on opening with six decimals.
    EXPECT_EQ(k->text(), QStringLiteral("0.015000"));
    EXPECT_EQ(k->palette().color(QPalette::Base), QColor(Qt::red));
    EXPECT_EQ(k->palette().color(QPalette::Text), QColor(Qt::white));
    EXPECT_TRUE(boxes.shown().isEmpty());
}

// The identity alone decides the height. 7120 / 15 = 474.67 is rounded up to 475, while 8610 / 15
// gives exactly 574.
TEST_F(Calibration5307, AV5307WindowIsLowerThanTheOthers) {
    // 7120 and 8610 twips at 15 twips a pixel.
    const struct {
        qint32 identity;
        int height;
    } cases[] = {{0x5307, 475}, {0x5376, 574}, {0x5768, 574}};
    for (const auto& c : cases) {
        sim.setWord(0, c.identity);
        auto w = open<Frm_5307Initialisieren>();
        EXPECT_EQ(w->height(), c.height) << std::hex << c.identity;
    }
}

TEST_F(Calibration5307, DemoModeBehavesAsAV5307) {
    shared().link.g_demo_mode = true;
    auto w = open<Frm_5307Initialisieren>();
    // Not a single frame may go out in demo mode, so the model, the texts and the K factor below
    // all come from the window itself. The factor is red because it differs from 0.015584.
    EXPECT_TRUE(sim.frames().isEmpty());
    EXPECT_TRUE(option(w.get(), "Opt_5307")->isChecked());
    for (const char* name : {"Txt_uSmin_0", "Txt_20uS", "Txt_20mS", "Txt_temp100"})
        EXPECT_EQ(box(w.get(), name)->text(), QStringLiteral("Demo")) << name;
    EXPECT_TRUE(button(w.get(), "But_Eichen_mAmin_1")->isHidden());
    EXPECT_EQ(box(w.get(), "Txt_LinWert")->text(), QStringLiteral("0.000123"));
    EXPECT_EQ(box(w.get(), "Txt_LinWert")->palette().color(QPalette::Base), QColor(Qt::red));
}

TEST_F(Calibration5307, ErasedMemoryGetsTheFactoryDefaultsButNoModel) {
    // A word of -1 has all bits set, which is how erased memory reads here. The identity is erased
    // as well, so no model can be derived from it.
    for (int w = 0; w <= 45; ++w)
        sim.setWord(w, -1);
    auto w = open<Frm_5307Initialisieren>();
    // The list pins both the values and their order. Words 0 and 40 are absent: the window writes
    // neither a model nor a K factor by itself.
    EXPECT_EQ(written(), (QList<QPair<int, qint32>>{{2, 250},
                                                    {5, 1000},
                                                    {6, 225},
                                                    {3, 0},
                                                    {4, 0},
                                                    {38, 400},
                                                    {39, 2000},
                                                    {35, 2200},
                                                    {37, 0}}));
    // indexOf gives -1 when the unlock command was never sent; the assertion stops the test before
    // that index is used. The first default has to follow the unlock directly, as address 2 and
    // then value 250.
    const int t8 = static_cast<int>(sim.commands().indexOf(unlock()));
    ASSERT_GE(t8, 0);
    EXPECT_EQ(sim.commands().mid(t8 + 1, 2), QStringList({logged("T0", 2), logged("T1", 250)}));
    // T7 with 0 is what the exit button sends, so writing the defaults must not send it as well.
    EXPECT_FALSE(sim.commands().contains(logged("T7", 0)));
    // The instrument holds no model: none is shown, and the full window.
    EXPECT_FALSE(option(w.get(), "Opt_5307")->isChecked());
    EXPECT_FALSE(option(w.get(), "Opt_5376")->isChecked());
    EXPECT_FALSE(button(w.get(), "But_Eichen_mAmin_1")->isHidden());
    // With no model known, the K factor is not read. The box shows 0.015584 although word 40 still
    // holds -1, so the text does not come from the instrument.
    EXPECT_FALSE(sim.commands().contains(logged("T0", 40)));
    EXPECT_EQ(box(w.get(), "Txt_LinWert")->text(), QStringLiteral("0.015584"));
}

TEST_F(Calibration5307, AProbeFactorInItsRangeOrAFailedReadKeepsTheSettings) {
    // 1010 differs from the default of 1000 but is an accepted probe factor, so a calibrated value
    // must survive the opening.
    sim.setWord(5, 1010);
    auto w = open<Frm_5307Initialisieren>();
    EXPECT_TRUE(sim.writes().isEmpty());

    shortTimeouts();
    // Word 5 now holds the erased value, but its read never gets an answer. A failed read must not
    // be taken for erased memory, or a disturbed line would overwrite a calibrated instrument with
    // defaults.
    sim.setWord(5, -1);
    never_answer(sim, QStringLiteral("T2"), {5});
    boxes.answer(PromptAnswer::Cancel); // the link's offer of demo mode
    auto again = open<Frm_5307Initialisieren>();
    EXPECT_TRUE(sim.writes().isEmpty());
}

// Runs through each kind of failed read of word 40. The error text replaces the factor in the box,
// and the window adds no message of its own to the one the link shows.
TEST_F(Calibration5307, AFailedKFactorReadIsShownInItsBoxAndWritesNothing) {
    for (const FailedRead& c : failed_reads(15000)) {
        SCOPED_TRACE(c.what);
        auto w = open_failing<Frm_5307Initialisieren>(40, c);
        EXPECT_EQ(box(w.get(), "Txt_LinWert")->text(), c.error);
        EXPECT_EQ(boxes.shown().size(), 1) << "the link's box only";
        EXPECT_TRUE(sim.writes().isEmpty());
    }
}

TEST_F(Calibration5307, AnInductiveV5768IsShownWithItsOwnWordsAndNotRewritten) {
    inductiveV5768();
    auto w = open<Frm_5307Initialisieren>();
    EXPECT_TRUE(sim.writes().isEmpty());
    EXPECT_EQ(sim.word(1), 0x0105);
    EXPECT_TRUE(find_child<QCheckBox>(w.get(), "Chk_Induktiv")->isChecked());
    EXPECT_FALSE(option(w.get(), "Opt_5307")->isChecked());
    EXPECT_FALSE(option(w.get(), "Opt_5376")->isChecked());
    // The conductive boxes and buttons are reused for the inductive probe, with other words and
    // captions. But_20uS, for example, becomes the 2mS range and its box shows word 39, so 2039.
    const struct {
        const char* box;
        int word;
        const char* button;
        const char* caption;
    } ranges[] = {{"Txt_20uS", 39, "But_20uS", "2mS"},
                  {"Txt_200uS", 41, "But_200uS", "20mS"},
                  {"Txt_2mS", 43, "But_2mS", "200mS"},
                  {"Txt_20mS", 45, "But_20mS", "2S"}};
    for (const auto& r : ranges) {
        EXPECT_EQ(box(w.get(), r.box)->text(), QString::number(2000 + r.word)) << r.box;
        EXPECT_EQ(button(w.get(), r.button)->text(), QString::fromUtf8(r.caption));
    }
    // The minimum box switches too: it shows word 38 instead of word 9.
    EXPECT_EQ(box(w.get(), "Txt_uSmin_0")->text(), QStringLiteral("2038"));
    // The V5768 has a temperature output and no K factor read.
    EXPECT_FALSE(button(w.get(), "But_Eichen_mAmin_1")->isHidden());
    EXPECT_FALSE(box(w.get(), "Txt_uSmin_12")->isHidden());
    // With an inductive probe word 40 holds one of the minimum values, so it must not be read and
    // shown as a K factor.
    EXPECT_FALSE(sim.commands().contains(logged("T0", 40)));
}

TEST_F(Calibration5307, CaptureStepsReadTheWordsOfTheProbe) {
    // Each range has a first-stage word, a second-stage word 12 above it, and a word for the
    // inductive probe. The last step names its own button as next, since the focus has nowhere
    // further to go in this column.
    const struct {
        const char* button;
        const char* command;
        int word, second, inductive;
        const char* box;
        const char* secondBox;
        const char* next;
    } steps[] = {
        {"But_20uS", "A1", 10, 22, 39, "Txt_20uS", "Txt_20uS100", "But_200uS"},
        {"But_200uS", "A2", 12, 24, 41, "Txt_200uS", "Txt_200uS100", "But_2mS"},
        {"But_2mS", "A3", 14, 26, 43, "Txt_2mS", "Txt_2mS100", "But_20mS"},
        {"But_20mS", "A4", 16, 28, 45, "Txt_20mS", "Txt_20mS100", "But_20mS"},
    };
    for (const bool inductiveProbe : {false, true}) {
        if (inductiveProbe)
            inductiveV5768();
        auto w = opened<Frm_5307Initialisieren>();
        for (const auto& s : steps) {
            const qint32 measured = 3000 + s.word;
            // The simulator changes its memory only when the capture command arrives, so a window
            // that read too early would show old values. For But_20uS, words 10, 22 and 39 become
            // 3010, 3011 and 3012; three different numbers tell which word reached which box. The
            // handler returns no reply of its own, and captures by value because measured ends
            // with the loop pass.
            sim.onCommand(QString::fromLatin1(s.command), [this, s, measured](const SimFrame&) {
                sim.setWord(s.word, measured);
                sim.setWord(s.second, measured + 1);
                sim.setWord(s.inductive, measured + 2);
                return std::optional<SimReply>();
            });
            // All four steps share one window, so the log is emptied before each to leave only
            // that step's commands.
            sim.clearLog();
            QLineEdit* second = box(w.get(), s.secondBox);
            // Kept because an inductive step must leave this box untouched: not refilled, not
            // emptied.
            const QString secondBefore = second->text();
            click(w.get(), QString::fromUtf8(s.button));
            QStringList expected{unlock(), logged(s.command, 0)};
            if (inductiveProbe) {
                expected << reads({s.inductive});
                EXPECT_EQ(box(w.get(), s.box)->text(), QString::number(measured + 2));
                EXPECT_EQ(second->text(), secondBefore) << "the second stage is conductive";
            } else {
                // A conductive capture reads both stages after one command, the first stage before
                // the second.
                expected << reads({s.word, s.second});
                EXPECT_EQ(box(w.get(), s.box)->text(), QString::number(measured));
                EXPECT_EQ(second->text(), QString::number(measured + 1));
                EXPECT_TRUE(highlighted(second));
            }
            EXPECT_EQ(sim.commands(), expected) << s.button << inductiveProbe;
            EXPECT_TRUE(highlighted(box(w.get(), s.box)));
            EXPECT_EQ(focused(), QString::fromUtf8(s.next));
        }
    }
    EXPECT_TRUE(boxes.shown().isEmpty());
}

// One A0 command captures the minimum for all ranges; only the words read afterwards depend on the
// probe.
TEST_F(Calibration5307, MinimumStepFillsTheMinimumBoxesOfTheProbe) {
    auto w = opened<Frm_5307Initialisieren>();
    sim.onCommand(QStringLiteral("A0"), [this](const SimFrame&) {
        for (int word = 9; word <= 44; ++word)
            sim.setWord(word, 500 + word);
        return std::optional<SimReply>();
    });
    click(w.get(), "But_uSmin");
    EXPECT_EQ(sim.commands(), QStringList({unlock(), logged("A0", 0)}) +
                                  reads({9, 11, 13, 15, 17, 19, 21, 23, 25, 27}));
    // Box i belongs to word 9 + 2 * i: box 0 shows 509 from word 9, box 9 shows 527 from word 27.
    for (int i = 0; i < 10; ++i) {
        QLineEdit* b = box(w.get(), Controls::element("Txt_uSmin", i).toUtf8().constData());
        EXPECT_EQ(b->text(), QString::number(500 + 9 + 2 * i)) << i;
        EXPECT_TRUE(highlighted(b)) << i;
    }
    EXPECT_EQ(focused(), QStringLiteral("But_20uS"));

    // The A0 handler stays in place for the second window, so its words 38 to 44 are filled in the
    // same way.
    inductiveV5768();
    auto v5768 = opened<Frm_5307Initialisieren>();
    click(v5768.get(), "But_uSmin");
    EXPECT_EQ(sim.commands(), QStringList({unlock(), logged("A0", 0)}) + reads({38, 40, 42, 44}));
    // The inductive minimum has its own boxes, 12 to 15, for words 38, 40, 42 and 44. Box 13 shows
    // 540, for example.
    for (int i = 12; i <= 15; ++i)
        EXPECT_EQ(box(v5768.get(), Controls::element("Txt_uSmin", i).toUtf8().constData())->text(),
                  QString::number(500 + 38 + 2 * (i - 12)));
}

TEST_F(Calibration5307, AFailedCaptureShowsItsErrorNeverAnOldValue) {
    auto w = opened<Frm_5307Initialisieren>();
    shortTimeouts();
    // The step is refused: nothing is read.
    sim.onCommand(QStringLiteral("A2"), [](const SimFrame&) { return SimReply::none(); });
    boxes.answer(PromptAnswer::Cancel);
    click(w.get(), "But_200uS");
    EXPECT_EQ(box(w.get(), "Txt_200uS")->text(), QStringLiteral("Fehler Timeout Kommunikation"));
    // The box was highlighted with the opening value. A failure has to take away both the value
    // and the highlight, or an old number would pass for a new capture.
    EXPECT_FALSE(highlighted(box(w.get(), "Txt_200uS")));
    EXPECT_FALSE(sim.commands().contains(logged("T0", 12)));

    // The step went through, one of its reads did not.
    sim.clearLog();
    // Only the reads of words 11 and 8 stay unanswered; the capture commands themselves succeed.
    // Word 11 belongs to minimum box 1 and word 8 to Txt_temp100.
    never_answer(sim, QStringLiteral("T2"), {11, 8});
    boxes.answer(PromptAnswer::Cancel);
    click(w.get(), "But_uSmin");
    EXPECT_EQ(box(w.get(), "Txt_uSmin_1")->text(), QStringLiteral("Fehler Timeout Kommunikation"));
    EXPECT_FALSE(highlighted(box(w.get(), "Txt_uSmin_1")));
    // One failed read does not end the step: box 2, filled after the failed one, still gets its
    // value.
    EXPECT_TRUE(highlighted(box(w.get(), "Txt_uSmin_2")));
    boxes.answer(PromptAnswer::Cancel);
    click(w.get(), "But_temp100");
    EXPECT_EQ(box(w.get(), "Txt_temp100")->text(), QStringLiteral("Fehler Timeout Kommunikation"));
    // The error stays with the box of its own step; the neighbouring temperature value remains
    // valid.
    EXPECT_TRUE(highlighted(box(w.get(), "Txt_temp0")));
}

// Unlike the range steps, each temperature step reads back just one word, whatever the model.
TEST_F(Calibration5307, Pt100StepsCaptureAndShowTheirWord) {
    auto w = opened<Frm_5307Initialisieren>();
    const struct {
        const char* button;
        const char* command;
        int word;
        const char* box;
    } steps[] = {{"But_temp0", "A5", 7, "Txt_temp0"}, {"But_temp100", "A6", 8, "Txt_temp100"}};
    for (const auto& s : steps) {
        sim.onCommand(QString::fromLatin1(s.command), [this, s](const SimFrame&) {
            sim.setWord(s.word, 4000 + s.word);
            return std::optional<SimReply>();
        });
        sim.clearLog();
        click(w.get(), QString::fromUtf8(s.button));
        EXPECT_EQ(sim.commands(), QStringList({unlock(), logged(s.command, 0)}) + reads({s.word}));
        EXPECT_EQ(box(w.get(), s.box)->text(), QString::number(4000 + s.word));
        EXPECT_TRUE(highlighted(box(w.get(), s.box)));
    }
}

TEST_F(Calibration5307, OutputRowsComputeTheCodesFor0And20mA) {
    // The codes follow from a line through the two readings. Its slope is the set point difference
    // divided by the reading difference; the low code is the low set point minus low reading times
    // slope, and the high code lies 20 slopes above it. Row 1: 2000 / 16 = 125, 1500 - 4 * 125 =
    // 1000, 1000 + 20 * 125 = 3500. Row 2 has other set points, so its slope is 950 / 8 = 118.75.
    // Results are rounded to whole codes.
    const struct {
        int row;
        const char* low;
        const char* high;
        const char* lowCommand;
        const char* highCommand;
        qint32 lowSetPoint, highSetPoint, lowCode, highCode;
    } cases[] = {
        // s = 2000 / 14.6: 1500 - 493.15 = 1006.85 and 3746.58.
        {0, "3.6", "18.2", "A7", "A8", 1500, 3500, 1007, 3747},
        // 1221.875 and 3596.875.
        {2, "1.5", "9.5", "A7", "A8", 1400, 2350, 1222, 3597},
        {1, "4", "20", "A9", "AA", 1500, 3500, 1000, 3500},
    };
    sim.setWord(0, 0x5376); // with the temperature output
    for (const auto& c : cases) {
        auto w = opened<Frm_5307Initialisieren>();
        const auto name = [&c](const char* array) {
            return Controls::element(QString::fromUtf8(array), c.row);
        };
        QLineEdit* low = find_child<QLineEdit>(w.get(), name("Txt_0mA"));
        QLineEdit* high = find_child<QLineEdit>(w.get(), name("Txt_20mA"));
        // The buttons and boxes of a row release each other in turn: low button, low reading, high
        // button, high reading. This keeps a high reading from being entered before there is a low
        // one to compute with.
        EXPECT_FALSE(button(w.get(), name("But_Eichen_mAmax"))->isEnabled());
        EXPECT_FALSE(low->isEnabled());
        click(w.get(), name("But_Eichen_mAmin"));
        EXPECT_TRUE(low->isEnabled());
        EXPECT_TRUE(low->hasFocus());
        EXPECT_FALSE(button(w.get(), name("But_Eichen_mAmin"))->isEnabled());
        enter_text(low, QString::fromUtf8(c.low));
        EXPECT_FALSE(low->isEnabled());
        EXPECT_EQ(focused(), name("But_Eichen_mAmax"));
        click(w.get(), name("But_Eichen_mAmax"));
        EXPECT_TRUE(high->hasFocus());
        enter_text(high, QString::fromUtf8(c.high));
        // Each button click unlocks and sends its set point, so that the current can be measured.
        // The second reading then sends both codes with the same two commands and no further
        // unlock.
        EXPECT_EQ(sim.commands(),
                  QStringList({unlock(), logged(c.lowCommand, c.lowSetPoint), unlock(),
                               logged(c.highCommand, c.highSetPoint),
                               logged(c.lowCommand, c.lowCode), logged(c.highCommand, c.highCode)}))
            << c.row;
        // Both conductivity rows lead on to the temperature output in row 1, and row 1 leads to
        // the exit.
        EXPECT_EQ(focused(), c.row == 1 ? QStringLiteral("But_Beenden")
                                        : QStringLiteral("But_Eichen_mAmin_1"));
        EXPECT_TRUE(button(w.get(), name("But_Eichen_mAmin"))->isEnabled());
        EXPECT_FALSE(button(w.get(), name("But_Eichen_mAmax"))->isEnabled());
        if (c.row == 0) {
            // The first four frames are the two unlocks and set points, so the codes start at
            // index 4. A frame holds the command, four hex digits and a checksum: 0x03EF is 1007.
            // The checksum is the two's complement of the sum of the characters after the colon,
            // here 0x166, whose low byte 0x66 gives 0x9A.
            EXPECT_EQ(frames().mid(4), QStringList({":A703EF9A", ":A80EA39E"}));
        }
        w->close();
    }
    EXPECT_TRUE(boxes.shown().isEmpty());
}

// A V5307 hides the temperature row, so the focus must skip its button rather than land on a
// hidden one.
TEST_F(Calibration5307, AfterTheConductivityRowsOfAV5307TheExitIsNext) {
    auto w = opened<Frm_5307Initialisieren>();
    click(w.get(), "But_Eichen_mAmin_0");
    enter_text(w.get(), "Txt_0mA_0", "4");
    click(w.get(), "But_Eichen_mAmax_0");
    enter_text(w.get(), "Txt_20mA_0", "19");
    EXPECT_EQ(focused(), QStringLiteral("But_Beenden"));
}

TEST_F(Calibration5307, EachRowComputesWithItsOwnLowReading) {
    auto w = opened<Frm_5307Initialisieren>();
    click(w.get(), "But_Eichen_mAmin_0");
    enter_text(w.get(), "Txt_0mA_0", "3.6");
    // A second row is started while row 0 still waits for its high reading. If the low reading
    // were shared, row 0 would compute with 1.5 instead of 3.6 and send 1320 and 3716.
    click(w.get(), "But_Eichen_mAmin_2");
    enter_text(w.get(), "Txt_0mA_2", "1.5");
    click(w.get(), "But_Eichen_mAmax_0");
    // Drops the unlocks and set points of the three clicks, leaving only the codes.
    sim.clearLog();
    enter_text(w.get(), "Txt_20mA_0", "18.2");
    EXPECT_EQ(sim.commands(), QStringList({logged("A7", 1007), logged("A8", 3747)}));
}

TEST_F(Calibration5307, ReadingsAreBoundedAndATextIsNoReading) {
    const struct {
        const char* typed;
        const char* shown;
        const char* message;
        const char* title;
    } lows[] = {
        {"25", "20.0000", "Der Wert ist zu hoch, er wird angepasst", "Wertanpassen"},
        {"-1", "0.0000", "Der Wert ist zu klein, er wird angepasst", "Wertanpassen"},
    };
    // A number outside 0 to 20 is replaced by the nearer limit and then counts as a reading, so
    // the high button is released.
    for (const auto& c : lows) {
        auto w = opened<Frm_5307Initialisieren>();
        boxes.clear();
        click(w.get(), "But_Eichen_mAmin_0");
        boxes.answer(PromptAnswer::Ok);
        enter_text(w.get(), "Txt_0mA_0", c.typed);
        EXPECT_EQ(box(w.get(), "Txt_0mA_0")->text(), QString::fromUtf8(c.shown));
        ASSERT_EQ(boxes.shown().size(), 1);
        EXPECT_EQ(boxes.shown()[0].text, QString::fromUtf8(c.message));
        EXPECT_EQ(boxes.shown()[0].title, QString::fromUtf8(c.title));
        EXPECT_EQ(boxes.shown()[0].icon, PromptIcon::Information);
        EXPECT_TRUE(button(w.get(), "But_Eichen_mAmax_0")->isEnabled()) << c.typed;
        w->close();
    }

    // A text shows the substitute, which is never computed with.
    auto w = opened<Frm_5307Initialisieren>();
    boxes.clear();
    click(w.get(), "But_Eichen_mAmin_0");
    boxes.answer(PromptAnswer::Ok);
    enter_text(w.get(), "Txt_0mA_0", "abc");
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text,
              QStringLiteral("Es sind nur Werte zwischen 0.00 und 20.00 möglich!"));
    EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("Falscheingabe"));
    EXPECT_EQ(boxes.shown()[0].icon, PromptIcon::Critical);
    // A text is treated differently from a number out of range: 5.0000 appears, but the box stays
    // open and the high button locked until a real reading is typed.
    EXPECT_EQ(box(w.get(), "Txt_0mA_0")->text(), QStringLiteral("5.0000"));
    EXPECT_TRUE(box(w.get(), "Txt_0mA_0")->isEnabled());
    EXPECT_FALSE(button(w.get(), "But_Eichen_mAmax_0")->isEnabled());
    // Leaving the substitute as it stands takes nothing.
    box(w.get(), "Txt_0mA_0")->setFocus();
    // Leaving the box without typing must neither accept the 5.0000 nor bring up a second message.
    leave(box(w.get(), "Txt_0mA_0"));
    EXPECT_FALSE(button(w.get(), "But_Eichen_mAmax_0")->isEnabled());
    EXPECT_EQ(boxes.shown().size(), 1);

    // The reading typed then counts; a text as the high reading sends nothing.
    enter_text(w.get(), "Txt_0mA_0", "4");
    click(w.get(), "But_Eichen_mAmax_0");
    sim.clearLog();
    boxes.answer(PromptAnswer::Ok);
    enter_text(w.get(), "Txt_20mA_0", "zwanzig");
    EXPECT_TRUE(sim.frames().isEmpty());
    EXPECT_EQ(box(w.get(), "Txt_20mA_0")->text(), QStringLiteral("15.0000"));
    EXPECT_TRUE(box(w.get(), "Txt_20mA_0")->isEnabled());
    EXPECT_EQ(boxes.shown().last().text,
              QStringLiteral("Es sind nur Werte zwischen 0.00 und 20.00 möglich!"));
    enter_text(w.get(), "Txt_20mA_0", "20");
    // The codes prove that the 4 was used: 2000 / 16 = 125 gives 1000 and 3500. With the
    // substitute 5 the low code would be 833.
    EXPECT_EQ(sim.commands(), QStringList({logged("A7", 1000), logged("A8", 3500)}));
}

TEST_F(Calibration5307, ReadingsThatGiveNoCodesSendNothingAndSayWhy) {
    const OutputRowNames row{"But_Eichen_mAmin_0", "Txt_0mA_0", "But_Eichen_mAmax_0", "Txt_20mA_0"};
    auto w = opened<Frm_5307Initialisieren>();
    // Equal readings give a difference of zero, so no slope can be computed.
    expect_no_codes(w.get(), row, "12", "12", kEqualReadingsText);
    // Readings too close together give a slope of 2000 / 0.1 = 20000, and a low code of 1500 -
    // 200000 = -198500, far outside the range. The same window is used again, so the row has to be
    // usable after a refusal.
    expect_no_codes(w.get(), row, "10", "10.1", kCodeOutOfRangeText);
}

TEST_F(Calibration5307, KFactorIsBoundedSentAndReadBack) {
    auto w = opened<Frm_5307Initialisieren>();
    QLineEdit* k = box(w.get(), "Txt_LinWert");
    // The factor times a million has to fit a signed 16-bit word: 0.04 would be 40000 and
    // -0.032769 would be -32769. A refused entry, or a text, brings back the last valid factor
    // without a message.
    for (const char* refused : {"0.04", "-0.032769", "Pt100"}) {
        enter_text(k, QString::fromUtf8(refused));
        EXPECT_EQ(k->text(), QStringLiteral("0.015584")) << refused;
    }
    EXPECT_TRUE(boxes.shown().isEmpty());

    click(w.get(), "But_KFsend");
    // The address is sent first and then the value: 0x0028 is word 40 and 0x3CE0 is 15584.
    EXPECT_EQ(frames().mid(1, 2), QStringList({":T00028B2", ":T13CE090"}));
    EXPECT_EQ(sim.commands(),
              QStringList({unlock(), logged("T0", 40), logged("T1", 15584)}) + reads({40}));
    EXPECT_EQ(k->text(), QStringLiteral("0.015584"));
    // After 15584 has been read back, the box has the ordinary background of a line edit, not the
    // red one.
    EXPECT_EQ(k->palette().color(QPalette::Base), QApplication::palette(k).color(QPalette::Base));

    // Both ends of a 16-bit word read back as sent.
    for (const auto& [typed, word] :
         {std::pair{"-0.032768", -32768}, std::pair{"0.032767", 32767}}) {
        sim.clearLog();
        enter_text(k, QString::fromUtf8(typed));
        click(w.get(), "But_KFsend");
        EXPECT_EQ(sim.word(40), word) << typed;
        EXPECT_EQ(k->text(), QString::fromUtf8(typed));
    }
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(Calibration5307, AKFactorThatReadsBackOtherwiseIsReported) {
    sim.setWord(40, 12000);
    auto w = opened<Frm_5307Initialisieren>();
    sim.onCommand(QStringLiteral("T1"), [this](const SimFrame&) -> std::optional<SimReply> {
        // The handler sees every T1, whichever word is being written, so it checks the selected
        // address and interferes with word 40 only.
        if (sim.selectedAddress() != 40)
            return std::nullopt;
        sim.setWord(40, 15000); // the instrument keeps something else
        return SimReply::ack();
    });
    enter_text(w.get(), "Txt_LinWert", "0.015584");
    boxes.answer(PromptAnswer::Ok);
    click(w.get(), "But_KFsend");
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text,
              QStringLiteral("Linwert falsch übertragen, Taste nochmals drücken"));
    EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("Übertragungsfeher"));
    EXPECT_EQ(boxes.shown()[0].icon, PromptIcon::Critical);
    // The box shows what the instrument really holds, 15000, and not the 15584 that was typed.
    // After a send the factor appears without trailing zeros, unlike the 0.015000 on opening.
    EXPECT_EQ(box(w.get(), "Txt_LinWert")->text(), QStringLiteral("0.015"));
    EXPECT_EQ(box(w.get(), "Txt_LinWert")->palette().color(QPalette::Base), QColor(Qt::red));
}

TEST_F(Calibration5307, ProbeBoxSwitchesBit8AndTheRangeCaptions) {
    sim.setWord(0, 0x5768);
    // 0x0025 has bits 0, 2 and 5 set. Switching the probe on sets bit 8 and clears bits 0 and 2,
    // which gives 0x0120; bit 5 is kept. Switching it off again clears bit 8 only, leaving 0x0020.
    sim.setWord(1, 0x0025);
    auto w = opened<Frm_5307Initialisieren>();
    auto* probe = find_child<QCheckBox>(w.get(), "Chk_Induktiv");
    ASSERT_FALSE(probe->isChecked());
    EXPECT_EQ(button(w.get(), "But_2mS")->text(), QStringLiteral("2mS"));
    click(w.get(), "Chk_Induktiv");
    EXPECT_EQ(sim.commands(), QStringList({unlock(), logged("T0", 1), logged("T1", 0x0120)}));
    EXPECT_EQ(button(w.get(), "But_2mS")->text(), QStringLiteral("200mS"));
    EXPECT_EQ(button(w.get(), "But_20uS")->text(), QStringLiteral("2mS"));
    // The shared copy has to follow the word just written, since the next switch has to start from
    // the current settings.
    EXPECT_EQ(shared().instrument.g_config_word, 0x0120);

    sim.clearLog();
    click(w.get(), "Chk_Induktiv");
    EXPECT_EQ(sim.commands(), QStringList({unlock(), logged("T0", 1), logged("T1", 0x0020)}));
    EXPECT_EQ(button(w.get(), "But_20mS")->text(), QStringLiteral("20mS"));

    // The steps take their words by the box as it stands.
    click(w.get(), "Chk_Induktiv");
    sim.clearLog();
    click(w.get(), "But_200uS");
    // Only word 41 is read, not 12 and 24: the steps go by the current state of the box, not by
    // the one found on opening.
    EXPECT_EQ(sim.commands(), QStringList({unlock(), logged("A2", 0)}) + reads({41}));
}

TEST_F(Calibration5307, AProbeSwitchThatFailedLeavesTheBoxAsTheInstrumentHoldsIt) {
    sim.setWord(0, 0x5768);
    auto w = opened<Frm_5307Initialisieren>();
    shortTimeouts();
    // Only the value write fails; the unlock and the address still get through. Two boxes follow,
    // first the link's and then the window's error, and the answers are queued in that order.
    sim.onCommand(QStringLiteral("T1"), [](const SimFrame&) { return SimReply::none(); });
    boxes.answer(PromptAnswer::Cancel);
    boxes.answer(PromptAnswer::Ok); // the communication error
    click(w.get(), "Chk_Induktiv");
    // The click has already ticked the box by the time the write fails, so the window must take
    // the tick back. The captions and the shared word stay unchanged as well; otherwise later
    // steps would read the words of the wrong probe.
    EXPECT_FALSE(find_child<QCheckBox>(w.get(), "Chk_Induktiv")->isChecked());
    EXPECT_EQ(button(w.get(), "But_20uS")->text(), QStringLiteral("20uS"));
    EXPECT_EQ(shared().instrument.g_config_word, 0x0003);
}

// Opening the window also sets one of these options, and must not write the identity by doing so;
// only a user's click may.
TEST_F(Calibration5307, ModelOptionsWriteTheIdentityOnAClickOnly) {
    auto w = opened<Frm_5307Initialisieren>();
    click(w.get(), "Opt_5376");
    EXPECT_EQ(sim.commands(), QStringList({unlock(), logged("T0", 0), logged("T1", 0x5376)}));
    EXPECT_TRUE(option(w.get(), "Opt_5376")->isChecked());
    sim.clearLog();
    click(w.get(), "Opt_5307");
    EXPECT_EQ(sim.commands(), QStringList({unlock(), logged("T0", 0), logged("T1", 0x5307)}));
}

TEST_F(Calibration5307, EraseExitAndEsc) {
    auto w = opened<Frm_5307Initialisieren>();
    click(w.get(), "But_Initloeschen");
    EXPECT_EQ(host.opened(), QStringList({"Frm_Initlöschen"}));
    // The unlock is sent before the erase window is opened, and nothing else goes out from here.
    EXPECT_EQ(sim.commands(), QStringList({unlock()}));
    sim.clearLog();
    // Esc would close an ordinary QDialog. Here it must do nothing, because closing that way would
    // skip the T7 command the exit button sends.
    QTest::keyClick(w.get(), Qt::Key_Escape);
    EXPECT_TRUE(w->isVisible());
    click(w.get(), "But_Beenden");
    EXPECT_EQ(frames(), QStringList({":T70000B5"}));
    EXPECT_FALSE(w->isVisible());
}

TEST_F(Calibration5307, OnlyCaptionExitAndHeadingFollowTheLanguage) {
    // The language is taken when a window opens, so the test opens a second window after changing
    // the option.
    shared().options.g_language = 2;
    auto w = open<Frm_5307Initialisieren>();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Hardware configuration: V5307/V5376"));
    EXPECT_EQ(button(w.get(), "But_Beenden")->text(), QStringLiteral("E&xit"));
    EXPECT_EQ(find_child<QLabel>(w.get(), "Lbl_Eingang")->text(),
              QStringLiteral("Configuration input circuit:"));
    // The step captions stay German in every language, so this text is the same with language 2.
    EXPECT_EQ(button(w.get(), "But_uSmin")->text(), QStringLiteral("Leitwert minimum"));
    shared().options.g_language = 1;
    auto german = open<Frm_5307Initialisieren>();
    EXPECT_EQ(german->windowTitle(), QStringLiteral("Konfiguration der Hardware: V5307/V5376"));
    EXPECT_EQ(find_child<QLabel>(german.get(), "Lbl_Eingang")->text(),
              QStringLiteral("Konfiguration der Eingangsstufe:"));
}

TEST_F(Calibration5307, IsRegisteredByItsName) {
    // The registry hands back a plain pointer, which the unique_ptr takes over so the window is
    // deleted at the end. The assertion stops the test before an unknown name, giving no window,
    // is dereferenced.
    std::unique_ptr<QDialog> w(
        window_registry().create(QStringLiteral("Frm_5307Initialisieren"), nullptr));
    ASSERT_TRUE(w);
    EXPECT_EQ(w->objectName(), QStringLiteral("Frm_5307Initialisieren"));
}

} // namespace
