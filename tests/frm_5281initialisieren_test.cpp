/*
 * Checks the calibration window Frm_5281Initialisieren and the rule function
 * bounded_at_opening_5281, the window against a simulated instrument. Opening unlocks the
 * instrument, reads the calibration words, replaces unusable ones and writes the settings back;
 * buttons and fields then send single commands or writes. The words are therefore set before the
 * window is opened. Tests compare the command log as well as the fields, and a box answer is
 * queued before the action that raises the box.
 */
#include "common/config.h"
#include "common/shared.h"
#include "common/texts.h"
#include "instruments/display/calibration_5281.h"
#include "instruments/display/frm_5281initialisieren.h"
#include "support/calibration_fixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

// A value out of range is replaced in one of two ways. Words 14, 15 and 27 fall back to a working
// value (499 and 2501 both give 1500, 65 gives 4), while words 19 to 22 move to the limit that was
// passed (2001 gives 2000). Word 23 does both: -1 gives 1000, but 5000 gives 1001.
TEST(Calibration5281Rules, WordsCheckedAtOpening) {
    const struct {
        int word;
        qint32 value;
        qint32 kept;
    } cases[] = {
        {14, 499, 1500},    {14, 500, 500},     {14, 2500, 2500},   {14, 2501, 1500},
        {15, 2499, 3500},   {15, 4000, 4000},   {15, 4001, 3500},   {19, -2001, -2000},
        {19, -2000, -2000}, {20, 10000, 10000}, {20, 10001, 10000}, {21, -1, 0},
        {22, 2001, 2000},   {23, -1, 1000},     {23, 0, 0},         {23, 1001, 1001},
        {23, 5000, 1001},   {27, 65, 4},        {27, -1, 4},        {27, 64, 64},
    };
    for (const auto& c : cases)
        EXPECT_EQ(bounded_at_opening_5281(c.word, c.value), c.kept) << c.word << " " << c.value;
}

// Starts each test with words that the opening check accepts, so that no substitute value gets in
// the way. Tests that need other words overwrite them before they open the window.
class Calibration5281 : public CalibrationWindowTest {
protected:
    void SetUp() override {
        CalibrationWindowTest::SetUp();
        assign_shared_texts(1);
        // A calibrated V5281 with valid settings.
        sim.setWord(0, 0x5281);
        for (int w = 2; w <= 5; ++w)
            sim.setWord(w, 380 + w);
        for (int w = 6; w <= 9; ++w)
            sim.setWord(w, 15300 + w);
        // 1400 and 3600 differ from the set points 1500 and 3500 that the trim drives, so a test
        // can tell stored codes from set points.
        sim.setWord(14, 1400);
        sim.setWord(15, 3600);
        sim.setWord(19, 0);
        sim.setWord(20, 1000);
        sim.setWord(21, 400);
        sim.setWord(22, 2000);
        sim.setWord(23, 1001);
        sim.setWord(26, 153);
        sim.setWord(27, 4);
        sim.setWord(31, 100);
    }

    // The current output trimmed with two readings.
    void trim(QWidget* w, const char* low, const char* high) {
        click(w, "But_MinI");
        enter_text(w, "Txt_MinI", QString::fromUtf8(low));
        click(w, "But_MaxI");
        enter_text(w, "Txt_MaxI", QString::fromUtf8(high));
    }
};

// With every word at -1, the calibration words 2 to 9 get 400 or 15000. Words 19 and 20 keep the
// -1, since it lies inside their range, whereas 21 and 22 are raised to 0. Word 0 is absent from
// the writes, so the identity stays as it was read.
TEST_F(Calibration5281, AnErasedInstrumentGetsWorkingValues) {
    for (int word = 0; word <= 40; ++word)
        sim.setWord(word, -1);
    auto w = open<Frm_5281Initialisieren>();
    EXPECT_EQ(sim.commands().first(), unlock());
    EXPECT_EQ(written(), (QList<QPair<int, qint32>>{{2, 400},
                                                    {3, 400},
                                                    {4, 400},
                                                    {5, 400},
                                                    {6, 15000},
                                                    {7, 15000},
                                                    {8, 15000},
                                                    {9, 15000},
                                                    {14, 1500},
                                                    {15, 3500},
                                                    {19, -1},
                                                    {20, -1},
                                                    {21, 0},
                                                    {22, 0},
                                                    {23, 1000},
                                                    {26, 153},
                                                    {27, 4},
                                                    {31, 100}}));
    // An unknown identity is shown as the V5376 and not written.
    EXPECT_TRUE(option(w.get(), "Opt_5376")->isChecked());
    EXPECT_FALSE(option(w.get(), "Opt_5281")->isChecked());
    EXPECT_EQ(box(w.get(), "Txt_0V1")->text(), QStringLiteral("400"));
    EXPECT_TRUE(highlighted(box(w.get(), "Txt_0V1")));
    EXPECT_EQ(box(w.get(), "Txt_MinI")->text(), QStringLiteral("1500"));
    EXPECT_EQ(box(w.get(), "Txt_MaxI")->text(), QStringLiteral("3500"));
    EXPECT_TRUE(highlighted(box(w.get(), "Txt_MaxI")));
    // The field shows word 26 times 0.065536, so 153 gives 10.0270. Word 31 is shown in
    // hundredths, so 100 gives 1.00.
    EXPECT_EQ(box(w.get(), "Txt_Tmin")->text(), QStringLiteral("10.0270"));
    EXPECT_EQ(box(w.get(), "Txt_Gain931")->text(), QStringLiteral("1.00"));
    EXPECT_FALSE(sim.commands().contains(logged("T7", 0)));
    EXPECT_TRUE(boxes.shown().isEmpty());
}

// The settings words are written back even when they pass the check unchanged, but words 2 to 9,
// 26 and 31 are only read. The limits -2000 and 10000 are themselves allowed, so a range that
// reaches them survives the opening.
TEST_F(Calibration5281, OpeningKeepsWhatTheRangeAndOutputWindowsWrote) {
    sim.setWord(19, -2000);
    sim.setWord(20, 10000);
    auto w = open<Frm_5281Initialisieren>();
    EXPECT_EQ(written(), (QList<QPair<int, qint32>>{{14, 1400},
                                                    {15, 3600},
                                                    {19, -2000},
                                                    {20, 10000},
                                                    {21, 400},
                                                    {22, 2000},
                                                    {23, 1001},
                                                    {27, 4}}));
    EXPECT_EQ(sim.word(23), 1001);
    EXPECT_TRUE(option(w.get(), "Opt_5281")->isChecked());
    // Words in the order of their table.
    QStringList addresses;
    // T0 selects an address for a read and again for a write. Words that are written back
    // therefore appear twice and words that are only read once.
    for (const SimFrame& f : sim.frames())
        if (f.command == QStringLiteral("T0"))
            addresses << QString::number(f.value);
    EXPECT_EQ(addresses, QStringList({"0",  "2",  "3",  "4",  "5",  "6",  "7",  "8",  "9",
                                      "14", "14", "15", "15", "19", "19", "20", "20", "21",
                                      "21", "22", "22", "23", "23", "26", "27", "27", "31"}));
}

// A capture button sends its A command, reads back the word that belongs to it and moves the focus
// to the next button. The simulator already holds 12345 there, so this number in the box shows
// that the word was really read after the command.
TEST_F(Calibration5281, EachCaptureStepSendsItsCommandAndShowsTheStoredWord) {
    const struct {
        const char* button;
        const char* box;
        const char* command;
        int word;
        const char* next;
    } steps[] = {
        {"But_0V1", "Txt_0V1", "A0", 2, "But_0V10"},
        {"But_0mA20", "Txt_0mA20", "A3", 5, "But_0C300"},
        {"But_1C300", "Txt_1C300", "A7", 8, "But_MinI"},
    };
    auto w = opened<Frm_5281Initialisieren>();
    for (const auto& s : steps) {
        sim.clearLog();
        sim.setWord(s.word, 12345);
        click(w.get(), s.button);
        EXPECT_EQ(sim.commands(),
                  QStringList({logged(s.command, 0), logged("T0", s.word), logged("T2", 0)}));
        EXPECT_EQ(box(w.get(), s.box)->text(), QStringLiteral("12345"));
        EXPECT_TRUE(find_child<QPushButton>(w.get(), s.next)->hasFocus()) << s.button;
    }
    EXPECT_EQ(find_child<QPushButton>(w.get(), "But_0V10")->toolTip(),
              QStringLiteral("Der V5281 speichert die am Eingang angelegte Spannung als Null für "
                             "den Eingang 0 ... 10V. Sie muss 0.0V betragen."));
    EXPECT_TRUE(find_child<QPushButton>(w.get(), "But_0C300")->toolTip().isEmpty());
}

// Two readings define a line from current to code. With 2.0 mA at 1500 and 18.0 mA at 3500 the
// slope is 2000 / 16 = 125 codes per mA. The codes sent last are those for 1 mA and 20 mA: 1500 -
// 125 = 1375 (055F) and 1500 + 18 * 125 = 3750 (0EA6).
TEST_F(Calibration5281, CurrentOutputFromTwoReadings) {
    auto w = opened<Frm_5281Initialisieren>();
    trim(w.get(), "2.0", "18.0");
    // Each set point is driven after "T8"; the codes follow the readings.
    const QString t8 = frames().first();
    // The last two digits of a frame are a checksum, the two's complement of the sum of the
    // characters after the colon. For A405DC the sum is 161 hex, so 61 is negated to 9F.
    EXPECT_EQ(frames(), (QStringList{t8, ":A405DC9F", t8, ":A90DAC8E", ":A4055FAB", ":A90EA69A"}));
    EXPECT_TRUE(find_child<QPushButton>(w.get(), "But_Beenden")->hasFocus());

    // A low reading of exactly 1 mA keeps the low set point.
    sim.clearLog();
    trim(w.get(), "1", "21");
    // Index 4 is the first computed code, after two T8 and two set points. The slope is 2000 / 20
    // = 100 and the distance from the reading to 1 mA is 0, so the code stays at 1500.
    EXPECT_EQ(sim.commands().mid(4, 1), QStringList{logged("A4", 1500)});
    EXPECT_TRUE(boxes.shown().isEmpty());
}

// Enter takes the low reading and goes straight on to the high set point, so But_MaxI is not
// clicked here. The accepted field is disabled and the high field gets the focus.
TEST_F(Calibration5281, EnterInTheLowReadingDrivesTheHighSetPointAtOnce) {
    auto w = opened<Frm_5281Initialisieren>();
    auto* maxI = find_child<QPushButton>(w.get(), "But_MaxI");
    click(w.get(), "But_MinI");
    QLineEdit* low = box(w.get(), "Txt_MinI");
    ASSERT_TRUE(low->hasFocus());
    QTest::keyClicks(low, "2.0");
    QTest::keyClick(low, Qt::Key_Return);
    const QString t8 = frames().first();
    EXPECT_EQ(frames(), (QStringList{t8, ":A405DC9F", t8, ":A90DAC8E"}));
    EXPECT_EQ(low->text(), QStringLiteral("2.0000"));
    EXPECT_FALSE(low->isEnabled());
    QLineEdit* high = box(w.get(), "Txt_MaxI");
    ASSERT_TRUE(high->hasFocus());

    // Enter in the high reading sends the codes, then leaves Max. I-Ausg. off.
    QTest::keyClicks(high, "18.0");
    QTest::keyClick(high, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(frames().mid(4), (QStringList{":A4055FAB", ":A90EA69A"}));
    EXPECT_FALSE(maxI->isEnabled());
    EXPECT_TRUE(find_child<QPushButton>(w.get(), "But_MinI")->isEnabled());
    EXPECT_TRUE(find_child<QPushButton>(w.get(), "But_Beenden")->hasFocus());

    // A text as the low reading drives nothing: its box stays open for it.
    click(w.get(), "But_MinI");
    sim.clearLog();
    boxes.answer(PromptAnswer::Ok);
    QTest::keyClicks(low, "x");
    QTest::keyClick(low, Qt::Key_Return);
    EXPECT_TRUE(sim.frames().isEmpty());
    EXPECT_EQ(boxes.texts(),
              QStringList{QStringLiteral("Es sind nur Werte zwischen 0.00 und 20.00 möglich!")});
    EXPECT_TRUE(low->isEnabled());
}

TEST_F(Calibration5281, TrimmingLeavesTheMinimumTimeAlone) {
    // A minimum time below what may be typed stands in the field after the
    // trim's controls in the focus order; the trim must not pass it the focus
    // and so run its check (an adjusted box and a write of word 26).
    sim.setWord(26, 0);
    auto w = opened<Frm_5281Initialisieren>();
    trim(w.get(), "2.0", "18.0");
    // A 0 in word 26 passes the opening unchanged, unlike the -1 of an erased instrument, which
    // becomes 153.
    EXPECT_EQ(box(w.get(), "Txt_Tmin")->text(), QStringLiteral("0.0000"));
    EXPECT_EQ(sim.word(26), 0);
    EXPECT_TRUE(boxes.shown().isEmpty());
}

// A number above the range is cut to 25 and reported; a text is replaced on the screen but does
// not count as a reading. The steps share one window and build on each other, so their order
// matters.
TEST_F(Calibration5281, ReadingsAreBoundedAndTextsAreShownAsTheirSubstitutes) {
    auto w = opened<Frm_5281Initialisieren>();
    // Both steps are open from the start; a high reading alone computes nothing.
    EXPECT_TRUE(find_child<QPushButton>(w.get(), "But_MinI")->isEnabled());
    EXPECT_TRUE(find_child<QPushButton>(w.get(), "But_MaxI")->isEnabled());
    click(w.get(), "But_MaxI");
    enter_text(w.get(), "Txt_MaxI", "19");
    // A9 3500 is the set point itself. No computed code follows, since the low reading is still
    // missing, and the button stays enabled for another try.
    EXPECT_EQ(sim.commands(), QStringList({unlock(), logged("A9", 3500)}));
    EXPECT_TRUE(find_child<QPushButton>(w.get(), "But_MaxI")->isEnabled());

    click(w.get(), "But_MinI");
    boxes.answer(PromptAnswer::Ok);
    enter_text(w.get(), "Txt_MinI", "26");
    EXPECT_EQ(box(w.get(), "Txt_MinI")->text(), QStringLiteral("25.0000"));
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("Der Wert ist zu hoch, er wird angepasst"));
    EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("Wertanpassen"));

    // A text shows 15.0 and computes nothing.
    click(w.get(), "But_MaxI");
    sim.clearLog();
    boxes.answer(PromptAnswer::Ok);
    enter_text(w.get(), "Txt_MaxI", "zwanzig");
    EXPECT_TRUE(sim.frames().isEmpty());
    EXPECT_EQ(box(w.get(), "Txt_MaxI")->text(), QStringLiteral("15.0000"));
    EXPECT_EQ(boxes.shown().last().text,
              QStringLiteral("Es sind nur Werte zwischen 0.00 und 20.00 möglich!"));
    EXPECT_EQ(boxes.shown().last().title, QStringLiteral("Falscheingabe"));

    // A text as the low reading shows 5.0 and its box stays open for the
    // reading; a high reading before it computes nothing with the 5.0.
    click(w.get(), "But_MinI");
    boxes.answer(PromptAnswer::Ok);
    enter_text(w.get(), "Txt_MinI", "x");
    EXPECT_EQ(box(w.get(), "Txt_MinI")->text(), QStringLiteral("5.0000"));
    EXPECT_TRUE(box(w.get(), "Txt_MinI")->isEnabled());
    sim.clearLog();
    click(w.get(), "But_MaxI");
    enter_text(w.get(), "Txt_MaxI", "19");
    // The 25 accepted earlier is no longer used: starting the low step again and giving it a text
    // leaves the window without a low reading.
    EXPECT_EQ(sim.commands(), QStringList({unlock(), logged("A9", 3500)}));
    click(w.get(), "But_MinI");
    boxes.answer(PromptAnswer::Ok);
    enter_text(w.get(), "Txt_MinI", "x");

    // Equal readings give no slope.
    boxes.clear();
    sim.clearLog();
    // The low field is still open after the rejected "x", so 12 can be typed without another click
    // on But_MinI.
    enter_text(w.get(), "Txt_MinI", "12");
    click(w.get(), "But_MaxI");
    boxes.answer(PromptAnswer::Ok);
    enter_text(w.get(), "Txt_MaxI", "12");
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text,
              QStringLiteral("Die beiden Messwerte sind gleich, daraus lässt sich kein "
                             "Ausgangscode berechnen. Es wurde nichts gesendet."));
    // The slope would divide by 12 - 12 = 0. The only frames are therefore the unlock and the set
    // point from the click.
    EXPECT_EQ(sim.commands(), QStringList({unlock(), logged("A9", 3500)}));
}

// 400 lies above the longest time, so word 26 gets 4974 and the field shows 4974 * 0.065536 =
// 325.9761. The unlock precedes the first write; the later ones in the same open window go without
// it.
TEST_F(Calibration5281, MinimumTimeGainAndTemperaturePoints) {
    auto w = opened<Frm_5281Initialisieren>();
    boxes.answer(PromptAnswer::Ok);
    enter_text(w.get(), "Txt_Tmin", "400");
    EXPECT_EQ(sim.commands(), QStringList({unlock(), logged("T0", 26), logged("T1", 4974)}));
    EXPECT_EQ(box(w.get(), "Txt_Tmin")->text(), QStringLiteral("325.9761"));
    EXPECT_EQ(boxes.shown().last().text, QStringLiteral("Der Wert ist zu hoch, er wird angepasst"));

    sim.clearLog();
    // The gain is stored in hundredths, so 10 gives 1000 and is still accepted. 10.01 is not cut
    // to 10 but reset to 1, which is written as 100.
    enter_text(w.get(), "Txt_Gain931", "10");
    EXPECT_EQ(sim.commands(), QStringList({logged("T0", 31), logged("T1", 1000)}));
    sim.clearLog();
    boxes.answer(PromptAnswer::Ok);
    enter_text(w.get(), "Txt_Gain931", "10.01");
    EXPECT_EQ(sim.commands(), QStringList({logged("T0", 31), logged("T1", 100)}));
    EXPECT_EQ(box(w.get(), "Txt_Gain931")->text(), QStringLiteral("1"));

    sim.clearLog();
    enter_text(w.get(), "Txt_1C300", "17000");
    EXPECT_EQ(sim.commands(), QStringList({logged("T0", 8), logged("T1", 16368)}));
    EXPECT_EQ(box(w.get(), "Txt_1C300")->text(), QStringLiteral("16368.0"));
}

// The type options write word 0 at once, without a separate save. The standard values touch only
// words 10 to 13 and 16 to 18, so the calibration words are kept; the 10000 in word 16 is the 100%
// of the tool tip.
TEST_F(Calibration5281, TypeStandardValuesEraseAndExit) {
    auto w = opened<Frm_5281Initialisieren>();
    click(w.get(), "Opt_5376");
    EXPECT_EQ(written(), (QList<QPair<int, qint32>>{{0, 0x5376}}));
    EXPECT_TRUE(option(w.get(), "Opt_5376")->isChecked());
    click(w.get(), "Opt_5281");
    EXPECT_EQ(sim.word(0), 0x5281);

    sim.clearLog();
    click(w.get(), "But_Standartwerte");
    EXPECT_EQ(written(), (QList<QPair<int, qint32>>{
                             {10, 0}, {11, 0}, {12, 5}, {13, 5}, {16, 10000}, {17, 0}, {18, 0}}));
    EXPECT_EQ(find_child<QPushButton>(w.get(), "But_Standartwerte")->toolTip(),
              QStringLiteral("Setzt Grenzwerte = 0, Hysterese = 5, Gain = 100%, Null = 0%"));

    sim.clearLog();
    click(w.get(), "But_initloeschen");
    EXPECT_EQ(host.opened(), QStringList({"Frm_Initlöschen"}));
    EXPECT_TRUE(sim.frames().isEmpty());

    // Escape closes a Qt dialog by default. Here the window has to stay open, so that it is left
    // through But_Beenden, which sends T7.
    QTest::keyClick(w.get(), Qt::Key_Escape);
    EXPECT_TRUE(w->isVisible());
    click(w.get(), "But_Beenden");
    EXPECT_EQ(sim.commands(), QStringList({logged("T7", 0)}));
    EXPECT_FALSE(w->isVisible());
}

// T1 gets no answer at all, so the write of word 0 fails. Cancel answers the first box and Ok the
// one after it. The options must then go back to the type the instrument still has.
TEST_F(Calibration5281, ATypeThatCouldNotBeWrittenIsNotShownAsChosen) {
    auto w = opened<Frm_5281Initialisieren>();
    shortTimeouts();
    sim.onCommand(QStringLiteral("T1"), [](const SimFrame&) { return SimReply::none(); });
    boxes.answer(PromptAnswer::Cancel);
    boxes.answer(PromptAnswer::Ok);
    click(w.get(), "Opt_5376");
    EXPECT_TRUE(option(w.get(), "Opt_5281")->isChecked());
    EXPECT_FALSE(option(w.get(), "Opt_5376")->isChecked());
}

// But_initloeschen keeps its German text under language 2, while the three translated texts are
// English. The later change reaches the open window through the announcement.
TEST_F(Calibration5281, OnlyCaptionExitAndHeadingFollowTheLanguage) {
    shared().options.g_language = 2;
    auto w = open<Frm_5281Initialisieren>();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Hardware configuration: V5281/V5376"));
    EXPECT_EQ(find_child<QPushButton>(w.get(), "But_Beenden")->text(), QStringLiteral("E&xit"));
    EXPECT_EQ(find_child<QLabel>(w.get(), "Lbl_Eingang")->text(),
              QStringLiteral("Configuration input circuit:"));
    EXPECT_EQ(find_child<QPushButton>(w.get(), "But_initloeschen")->text(),
              QStringLiteral("Initialisierung löschen"));
    shared().options.g_language = 1;
    announce_language_change();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Konfiguration der Hardware: V5281/V5376"));
}

} // namespace
