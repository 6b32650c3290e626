/*
 * Drives the windows that program an isolating instrument's measuring range against a simulated
 * instrument, and checks the frames sent, the words left in it, the boxes shown and the state in
 * shared(). A programming run sends the range word by T4, then 33 points for the input table
 * (words 62 to 94) and the output table (95 to 127), each read back, and ends with T7. Tests queue
 * the answers to message boxes before the action that raises them, and clear the simulator's log
 * after opening a window, because loading sends frames too. Settings in shared() and in the
 * simulator are made before a window opens, since loading reads them.
 */
#include "common/shared.h"
#include "instruments/isolating/frm_6203spezial.h"
#include "instruments/isolating/frm_6203standart.h"
#include "instruments/isolating/frm_7537spezial.h"
#include "link/link.h"
#include "support/control_values.h"
#include "support/isolating_fixture.h"
#include "support/logged_frame.h"
#include "support/silent_words.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <memory>

namespace {

// The frames of one point of the table transfer: input written and read
// back, output written and read back.
QStringList point_frames(int i, qint32 in, qint32 out) {
    // T0 selects an address, T1 writes the selected word and T2 reads it, so each access needs its
    // own T0 first. Both tables advance together: for i = 1 the frames address word 63, then word
    // 96. That makes eight frames a point, the number behind the offsets and sizes in the tests
    // below.
    return {logged("T0", 62 + i), logged("T1", in),  logged("T0", 62 + i), logged("T2", 0),
            logged("T0", 95 + i), logged("T1", out), logged("T0", 95 + i), logged("T2", 0)};
}

using V6203Standard = IsolatingWindowTest;

// Follows a complete run for 0..5 V in and 4..20 mA out, from the first frame to the selection
// remembered afterwards.
TEST_F(V6203Standard, ProgramsTheRangeWordAndBothTables) {
    auto w = open<Frm_6203Standart>();
    EXPECT_TRUE(boxes.shown().isEmpty());
    EXPECT_TRUE(checked(w.get(), "Opt_E0V1"));
    EXPECT_TRUE(checked(w.get(), "Opt_A0V1"));
    choose(w.get(), "Opt_E0V5");
    choose(w.get(), "Opt_A4mA20");
    TextTrail trail(find_child<QLineEdit>(w.get(), "Txt_Programmieren"));
    sim.clearLog();
    click(w.get(), "But_Programmieren");

    EXPECT_TRUE(boxes.shown().isEmpty());
    const QStringList sent = sim.commands();
    // 1 range word, 33 points of 8 frames and the closing T7 make 266 frames. The assertion comes
    // first so that a short log ends the test before its entries are picked apart; the exact size
    // is checked below.
    ASSERT_GE(sent.size(), 1 + 33 * 8 + 1);
    // The last two digits before the line end are a checksum: the character codes of T40012 add up
    // to 0x14B, and B5 is what brings the low byte 4B to 0x100.
    EXPECT_EQ(sim.rawFrames().first(), QByteArray(":T40012B5\r\n"));
    EXPECT_EQ(sent.mid(1, 8), point_frames(0, 0, 2000));
    // Point 1 lies one of 32 steps above the start: 5000 / 32 = 156.25, sent as 156, and 2000 +
    // 8000 / 32 = 2250.
    EXPECT_EQ(sent.mid(9, 8), point_frames(1, 156, 2250));
    EXPECT_EQ(sent.size(), 1 + 33 * 8 + 1);
    EXPECT_EQ(sent.last(), logged("T7", 0));
    // The high digit of the range word stands for the input and the low one for the output: 1 for
    // the 0..5 V input, 2 for the mA output.
    EXPECT_EQ(sim.word(1), 0x12);
    // Table values are parts of a full scale of 10000. 5 V on the 10 V hardware range gives 5000,
    // and 20 mA at the output gives 10000; 4 mA is 2000.
    EXPECT_EQ(sim.word(94), 5000);
    EXPECT_EQ(sim.word(127), 10000);
    // The check below takes the last but one text by index, so the trail must be known to be long
    // enough.
    ASSERT_GE(trail.texts().size(), 3);
    EXPECT_EQ(trail.texts().first(), "Bereich übertragen");
    EXPECT_EQ(trail.texts().at(trail.texts().size() - 2), "E: 5000 A: 10000");
    EXPECT_EQ(trail.texts().last(), "Übertragung abgeschlossen!");
    EXPECT_EQ(shared().options.g_std_input_types,
              (std::array<bool, 6>{false, true, false, false, false, false}));
    EXPECT_TRUE(find_child<QPushButton>(w.get(), "But_Programmieren")->isEnabled());
}

// With the limit on, points 0 and 1 both hold the start and points 31 and 32 both hold the end,
// which leaves 30 steps between them. Point 2 is then one step up: 10000 / 30 = 333, where an
// unlimited table would have 2 * 10000 / 32 = 625.
TEST_F(V6203Standard, LimitedOutputRepeatsTheEndPoints) {
    auto w = open<Frm_6203Standart>();
    choose(w.get(), "Opt_E0V10");
    choose(w.get(), "Chk_Limit");
    EXPECT_TRUE(shared().instrument.g_limit_output);
    click(w.get(), "But_Programmieren");
    for (const int base : {62, 95}) {
        EXPECT_EQ(sim.word(base), sim.word(base + 1)) << base;
        EXPECT_EQ(sim.word(base + 31), sim.word(base + 32)) << base;
        EXPECT_EQ(sim.word(base + 2), 333) << base;
    }
}

// Loading has to turn the range word and the table ends back into ticked options, and to report a
// range that is not one of the standard ones.
TEST_F(V6203Standard, LoadRecognisesTheStoredRange) {
    hold_range(0x31, 2000, 10000, 0, 10000);
    auto w = open<Frm_6203Standart>();
    EXPECT_TRUE(boxes.shown().isEmpty());
    EXPECT_TRUE(checked(w.get(), "Opt_E4mA20"));
    EXPECT_TRUE(checked(w.get(), "Opt_A0V10"));
    EXPECT_EQ(sim.commands().last(), logged("T7", 0));

    // The start of 100 fits no standard range, so the box appears. Options are ticked all the
    // same: input digit 1 with the end 5000 gives 0..5 V, output digit 0 with 0..10000 gives 0..1
    // V.
    hold_range(0x10, 100, 5000, 0, 10000);
    boxes.answer(PromptAnswer::Ok);
    auto odd = open<Frm_6203Standart>();
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown().first().title, "Information zum Bereich");
    EXPECT_EQ(boxes.shown().first().icon, PromptIcon::None);
    EXPECT_TRUE(checked(odd.get(), "Opt_E0V5"));
    EXPECT_TRUE(checked(odd.get(), "Opt_A0V1"));
}

// Without an instrument there are no words to judge, so the ticks must come from the flags in
// shared().options. The test runs once in demo mode and once without a port, and no frame may be
// sent in either.
TEST_F(V6203Standard, OfflineTheLoadJudgesNoRangeAndKeepsTheTypesChosenLast) {
    for (const bool noPort : {false, true}) {
        SCOPED_TRACE(noPort ? "no port" : "demo mode");
        shared().link.g_demo_mode = !noPort;
        shared().link.g_no_port = noPort;
        // Neither selection is the 0..1 V that a plain load ticks, so the ticks checked below can
        // only come from these flags: index 5 is the 4..20 mA input, index 2 the 0..10 V output.
        shared().options.g_std_input_types = {false, false, false, false, false, true};
        shared().options.g_std_output_types = {false, false, true, false, false};
        shared().instrument.g_limit_output = true;
        boxes.clear();
        auto w = open<Frm_6203Standart>();
        EXPECT_TRUE(boxes.shown().isEmpty()) << "no box calls the range no standard one";
        EXPECT_TRUE(checked(w.get(), "Opt_E4mA20"));
        EXPECT_TRUE(checked(w.get(), "Opt_A0V10"));
        EXPECT_FALSE(checked(w.get(), "Chk_Limit"));
        EXPECT_FALSE(shared().instrument.g_limit_output);
        EXPECT_EQ(shared().isolating.g_in_start, 4);
        EXPECT_TRUE(sim.frames().isEmpty());
    }
}

// The limit flag in shared() outlives a window, so each load must set it from the instrument's
// table and not leave the old value beside an unticked box.
TEST_F(V6203Standard, LoadClearsALimitThatTheBoxDoesNotShow) {
    shared().instrument.g_limit_output = true;
    auto w = open<Frm_6203Standart>();
    EXPECT_FALSE(checked(w.get(), "Chk_Limit"));
    EXPECT_FALSE(shared().instrument.g_limit_output);

    // Word 96 is output point 1. A value of 0 there is what a limited table starting at 0 holds,
    // since such a table repeats its start, and the load takes it as the sign of a limit.
    sim.setWord(96, 0);
    auto limited = open<Frm_6203Standart>();
    EXPECT_TRUE(checked(limited.get(), "Chk_Limit"));
    EXPECT_TRUE(shared().instrument.g_limit_output);
}

TEST_F(V6203Standard, AMismatchStopsTheTransfer) {
    auto w = open<Frm_6203Standart>();
    // Output point 5 reads back wrong.
    sim.onCommand(QStringLiteral("T2"), [this](const SimFrame&) -> std::optional<SimReply> {
        // Address 100 is 95 + 5. Only the read of this word is falsified; an empty result leaves
        // the reply to the simulator, so points 0 to 4 pass their check.
        if (sim.selectedAddress() == 100)
            return SimReply::data(1);
        return std::nullopt;
    });
    TextTrail trail(find_child<QLineEdit>(w.get(), "Txt_Programmieren"));
    sim.clearLog();
    boxes.answer(PromptAnswer::Ok);
    click(w.get(), "But_Programmieren");
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown().first().text,
              "Uebertragung fehlgeschlagen, drücken Sie den Knopf 'Programmieren' erneut\n\nDas "
              "Gerät kann bereits einen Teil der neuen Werte enthalten.");
    EXPECT_EQ(boxes.shown().first().title, "Uebertragung fehlgeschlagen");
    EXPECT_EQ(boxes.shown().first().icon, PromptIcon::Critical);
    EXPECT_EQ(trail.texts().last(), "Uebertragung fehlgeschlagen");
    const QStringList sent = sim.commands();
    // The range word, points 0 to 5 with 8 frames each and the closing T7: 50 frames. The wrong
    // value comes with the last frame of point 5, so that point is counted in full.
    EXPECT_EQ(sent.size(), 1 + 6 * 8 + 1);
    EXPECT_EQ(sent.last(), logged("T7", 0));
    // Word 68 is input point 6 (62 + 6), the first one that a run going on after the mismatch
    // would write.
    EXPECT_FALSE(sim.hasWord(68)) << "no write after the mismatch";
}

// A range word that is not accepted must end the run before the tables, as table values only have
// a meaning together with their range.
TEST_F(V6203Standard, AFailedRangeWordWritesNoTable) {
    auto w = open<Frm_6203Standart>();
    choose(w.get(), "Opt_E0V100");
    sim.clearLog();
    // The fault lasts for exactly as many tries as the link makes, so the range word uses all of
    // them up and the T7 that follows gets through again.
    sim.injectFault(SimInstrument::Fault::DeviceError, Link::kAttempts);
    boxes.answer(PromptAnswer::Cancel); // the link's failure box
    boxes.answer(PromptAnswer::Ok);
    click(w.get(), "But_Programmieren");
    ASSERT_EQ(boxes.shown().size(), 2);
    EXPECT_EQ(boxes.shown().last().title, "Uebertragung fehlgeschlagen");
    EXPECT_EQ(text(w.get(), "Txt_Programmieren"), "Uebertragung fehlgeschlagen");
    // The same T4 frame is expected once per attempt, then T7 alone: the end of the change is sent
    // after a failure as well. 0x20 is the 0..100 V input with the 0..1 V output.
    QStringList expected(Link::kAttempts, logged("T4", 0x20));
    expected << logged("T7", 0);
    EXPECT_EQ(sim.commands(), expected);
    EXPECT_EQ(sim.word(1), 0);
}

// The two ways out differ. Closing the window sends nothing and drops the option chosen, while
// But_Beenden stores the choice in the flags (index 4 is the 0..20 mA input) and sends T7.
TEST_F(V6203Standard, LeavingAndClosing) {
    auto w = open<Frm_6203Standart>();
    choose(w.get(), "Opt_E0mA20");
    sim.clearLog();
    w->close();
    EXPECT_TRUE(sim.commands().isEmpty());
    EXPECT_TRUE(shared().options.g_std_input_types[0]) << "the close box keeps the flags";

    auto again = open<Frm_6203Standart>();
    choose(again.get(), "Opt_E0mA20");
    sim.clearLog();
    click(again.get(), "But_Beenden");
    EXPECT_EQ(sim.commands(), (QStringList{logged("T0", 0), logged("T7", 0)}));
    EXPECT_TRUE(shared().options.g_std_input_types[4]);
    EXPECT_FALSE(again->isVisible());
}

TEST_F(V6203Standard, EnglishTexts) {
    shared().options.g_language = 2;
    auto w = open<Frm_6203Standart>();
    EXPECT_EQ(w->windowTitle(), "Programming a standard range");
    EXPECT_EQ(find_child<QPushButton>(w.get(), "But_Programmieren")->text(), "&Program");
    EXPECT_EQ(find_child<QPushButton>(w.get(), "But_Beenden")->text(), "E&xit");
    EXPECT_EQ(find_child<QCheckBox>(w.get(), "Chk_Limit")->text(),
              "Output limited to the values entered above");
    click(w.get(), "But_Programmieren");
    EXPECT_EQ(text(w.get(), "Txt_Programmieren"), "Transmission completed!");
}

// A class of its own, not an alias as above, because these tests need the device code. It is set
// after the base's SetUp, so that it stands whatever the base does, and before any window opens.
class V6203Special : public IsolatingWindowTest {
protected:
    void SetUp() override {
        IsolatingWindowTest::SetUp();
        shared().isolating.g_device_code = 0x6203;
    }
};

// The end frequency is split over two words: word 19 holds thousands and word 18 a signed rest, so
// 2 * 1000 - 500 gives 1500 Hz. The table itself only holds 0..10000, the share of that frequency.
TEST_F(V6203Special, LoadShowsAStoredFrequencyRange) {
    hold_range(0x42, 0, 10000, 2000, 10000);
    sim.setWord(19, 2);
    sim.setWord(18, -500);
    auto w = open<Frm_6203Spezial>();
    EXPECT_TRUE(boxes.shown().isEmpty());
    EXPECT_TRUE(checked(w.get(), "Opt_Hz"));
    EXPECT_TRUE(checked(w.get(), "Opt_mAA"));
    EXPECT_EQ(text(w.get(), "Txt_WertUE"), "0.0");
    EXPECT_EQ(text(w.get(), "Txt_WertOE"), "1500.0");
    EXPECT_EQ(text(w.get(), "Txt_WertUA"), "4.00");
    EXPECT_EQ(text(w.get(), "Txt_WertOA"), "20.00");
    EXPECT_EQ(text(w.get(), "Txt_Bereichsanzeige"),
              "0.0Hz bis 1500.0Hz entspricht 4.00mA bis 20.00mA");
    EXPECT_FALSE(find_child<QLineEdit>(w.get(), "Txt_ProzGmax")->isEnabled());
    EXPECT_EQ(text(w.get(), "Txt_ProzGmax"), "N/A");
    EXPECT_EQ(sim.commands().last(), logged("T7", 0));
}

TEST_F(V6203Special, OfflineTheLoadTellsNoCurrentRange) {
    for (const bool noPort : {false, true}) {
        SCOPED_TRACE(noPort ? "no port" : "demo mode");
        shared().link.g_demo_mode = !noPort;
        shared().link.g_no_port = noPort;
        auto w = open<Frm_6203Spezial>();
        EXPECT_EQ(text(w.get(), "Txt_Bereichsanzeige"), "Demo");
        EXPECT_TRUE(boxes.shown().isEmpty());
        EXPECT_TRUE(sim.frames().isEmpty());
    }
}

// Enters 0..1500 Hz to 4..20 mA and checks the whole order of sending: frequency words, range
// word, then the tables.
TEST_F(V6203Special, ProgramsAFrequencyRange) {
    auto w = open<Frm_6203Spezial>();
    choose(w.get(), "Opt_Hz");
    EXPECT_EQ(text(w.get(), "Txt_WertOE"), "1000.0");
    enter_text(w.get(), "Txt_WertOE", "1500");
    EXPECT_EQ(text(w.get(), "Txt_WertOE"), "1500.0");
    choose(w.get(), "Opt_mAA");
    enter_text(w.get(), "Txt_WertUA", "4");
    enter_text(w.get(), "Txt_WertOA", "20");
    // The start field held the focus when the kind changed, but was never
    // edited: leaving it kept the start the kind put there.
    EXPECT_EQ(text(w.get(), "Txt_Bereichsanzeige"),
              "0.0Hz bis 1500.0Hz entspricht 4.00mA bis 20.00mA");
    sim.clearLog();
    // As a curve editor closed earlier left its selection.
    shared().options.g_std_input_types = {false, false, false, false, false, true};
    shared().options.g_std_output_types = {false, false, true, false, false};
    click(w.get(), "But_Programmieren");
    EXPECT_TRUE(boxes.shown().isEmpty());
    // A table file saved next is labelled with the hardware ranges
    // programmed: frequency input as 0..1 V, 0..20 mA output.
    const auto& params = shared().tables.g_table_params;
    EXPECT_EQ(params[0], 0x42);
    EXPECT_EQ(params[1], 1);
    EXPECT_EQ(params[2], 4);
    const QList<QByteArray> raw = sim.rawFrames();
    ASSERT_GE(raw.size(), 5 + 33 * 8);
    EXPECT_EQ(sim.commands().mid(0, 4), (QStringList{logged("T0", 18), logged("T1", -500),
                                                     logged("T0", 19), logged("T1", 2)}));
    // The negative rest travels as a 16-bit two's complement: -500 is 65536 - 500 = 65036, or
    // FE0C.
    EXPECT_EQ(raw[1], QByteArray(":T1FE0C7D\r\n"));
    EXPECT_EQ(raw[4], QByteArray(":T40042B2\r\n"));
    EXPECT_EQ(sim.commands().mid(5, 8), point_frames(0, 0, 2000));
    EXPECT_EQ(sim.commands().last(), logged("T7", 0));
    EXPECT_EQ(sim.word(1), 0x42);
    EXPECT_EQ(sim.word(94), 10000);
    EXPECT_EQ(text(w.get(), "Txt_Bereichsanzeige"), "Uebertragung abgeschlossen!");
}

// The write of input point 8 (word 70) is never acknowledged and the user
// takes demo mode: the frequency words, the range word and points 0 to 7 are
// in the instrument already, and the window's box says so besides the demo
// mode chosen.
TEST_F(V6203Special, DemoModeChosenAfterWordsWereWrittenSaysTheyMayBeInTheInstrument) {
    auto w = open<Frm_6203Spezial>();
    choose(w.get(), "Opt_Hz");
    enter_text(w.get(), "Txt_WertOE", "1500");
    choose(w.get(), "Opt_mAA");
    enter_text(w.get(), "Txt_WertUA", "4");
    enter_text(w.get(), "Txt_WertOA", "20");
    never_answer(sim, QStringLiteral("T1"), {70});
    sim.clearLog();
    boxes.answer(PromptAnswer::Ok); // the link's offer of demo mode: take it
    boxes.answer(PromptAnswer::Ok);
    click(w.get(), "But_Programmieren");

    // 19 words: 18 and 19, the range word and points 0 to 7 of both tables.
    QList<int> written;
    // The range word goes out by T4 and is not among the addresses expected here, which is why it
    // is checked on its own below. Eighteen addresses and that word make the nineteen.
    for (const SimWrite& wr : sim.writes())
        written << wr.address;
    QList<int> expected{18, 19};
    for (int i = 0; i < 8; ++i)
        expected << 62 + i << 95 + i;
    EXPECT_EQ(written, expected);
    EXPECT_EQ(sim.word(1), 0x42);
    ASSERT_EQ(boxes.shown().size(), 2);
    EXPECT_EQ(boxes.shown().last().text,
              "Uebertragung fehlgeschlagen, drücken Sie den Knopf 'Programmieren' erneut\n\nDemo "
              "Modus gewählt: die Werte wurden nicht ins Gerät programmiert.\n\nDas Gerät kann "
              "bereits einen Teil der neuen Werte enthalten.");
    EXPECT_EQ(boxes.shown().last().title, "Uebertragung fehlgeschlagen");
    EXPECT_EQ(text(w.get(), "Txt_Bereichsanzeige"), "Uebertragung fehlgeschlagen");
}

// All checks must be finished before the first word is sent. A frequency that is too high is only
// lowered to the limit and the run goes on; an output start below the minimum then refuses the
// range, so no frame at all may appear.
TEST_F(V6203Special, ARefusedRangeWritesNothing) {
    sim.setWord(31, 1); // the potentiometer words would be written first
    auto w = open<Frm_6203Spezial>();
    choose(w.get(), "Opt_Hz");
    enter_text(w.get(), "Txt_WertOE", "120000");
    enter_text(w.get(), "Txt_WertUA", "-3");
    choose(w.get(), "Opt_mAA");
    sim.clearLog();
    boxes.answer(PromptAnswer::Ok);
    boxes.answer(PromptAnswer::Ok);
    click(w.get(), "But_Programmieren");
    ASSERT_EQ(boxes.shown().size(), 2);
    EXPECT_EQ(boxes.shown()[0].title, "Reduzierte Gerätegenauigkeit!");
    EXPECT_EQ(boxes.shown()[1].text,
              "Einer der Ausgangswerte ist zu tief! Minimum -2.00mA ist zulässig.");
    EXPECT_EQ(text(w.get(), "Txt_WertOE"), "100000.0");
    EXPECT_TRUE(sim.commands().isEmpty());
}

TEST_F(V6203Special, TheFrequencyMessageNamesTheLimitApplied) {
    const struct {
        int language;
        const char* text;
    } cases[] = {
        {1, "Frequenz für diese Art der Messung ausserhalb der Limiten, Maximal 100000.0Hz "
            "Minimal 1Hz möglich."},
        {2, "Frequency out of limit, maximum 100000.0Hz minimum 1Hz possible."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        shared().options.g_language = c.language;
        auto w = open<Frm_6203Spezial>();
        choose(w.get(), "Opt_Hz");
        enter_text(w.get(), "Txt_WertOE", "120000");
        choose(w.get(), "Opt_mAA");
        enter_text(w.get(), "Txt_WertUA", "4");
        enter_text(w.get(), "Txt_WertOA", "20");
        // Opening the window and filling in the fields come before this, so only what the click
        // itself raises is counted.
        boxes.clear();
        sim.clearLog();
        boxes.answer(PromptAnswer::Ok);
        click(w.get(), "But_Programmieren");
        ASSERT_EQ(boxes.shown().size(), 1);
        EXPECT_EQ(boxes.shown()[0].text, QString::fromUtf8(c.text));
        // The end the run takes is the one the message names.
        EXPECT_EQ(text(w.get(), "Txt_WertOE"), "100000.0");
        // 100000 Hz splits into 100 thousands and a rest of 0.
        EXPECT_EQ(sim.word(19), 100);
        EXPECT_EQ(sim.word(18), 0);
    }
}

// An instrument whose sensor (word 25) has no temperature range refuses
// every temperature range with a box that says why, in either language, and
// whatever values were entered; nothing is written. Its other inputs stay.
TEST_F(V6203Special, ASensorWithoutATemperatureRangeSaysSo) {
    const struct {
        int language;
        const char* text;
        const char* title;
    } languages[] = {
        {1,
         "Mit dem Fühlertyp dieses Gerätes ist kein Temperaturbereich möglich! "
         "Temperaturbereiche gibt es nur für die Fühler Pt100, Pt1000 und Ni1000.",
         "Temperaturbereich unmöglich"},
        {2,
         "No temperature range is possible with the sensor type of this instrument! "
         "Temperature ranges exist only for the sensors Pt100, Pt1000 and Ni1000.",
         "Temperature range impossible"},
    };
    // The entries cover a negative start, a plain range, a reversed one and a second sensor type.
    // The reversed one shows that the sensor is judged before the values, as it must bring the
    // same box.
    const struct {
        qint32 sensor;
        const char* start;
        const char* end;
    } ranges[] = {{3, "-50", "130"}, {3, "0", "100"}, {3, "100", "0"}, {7, "-50", "130"}};
    for (const auto& l : languages) {
        shared().options.g_language = l.language;
        for (const auto& r : ranges) {
            SCOPED_TRACE(QString("%1 sensor %2: %3..%4")
                             .arg(l.language)
                             .arg(r.sensor)
                             .arg(r.start, r.end)
                             .toStdString());
            sim.setWord(25, r.sensor);
            auto w = open<Frm_6203Spezial>();
            choose(w.get(), "Opt_GradC");
            enter_text(w.get(), "Txt_WertUE", r.start);
            enter_text(w.get(), "Txt_WertOE", r.end);
            boxes.clear();
            sim.clearLog();
            // Pressed twice, because a refusal must leave the window in a state where the next
            // press is refused in the same way.
            for (int press = 0; press < 2; ++press) {
                boxes.answer(PromptAnswer::Ok);
                click(w.get(), "But_Programmieren");
            }
            ASSERT_EQ(boxes.shown().size(), 2);
            for (const ShownBox& b : boxes.shown()) {
                EXPECT_EQ(b.text, QString::fromUtf8(l.text));
                EXPECT_EQ(b.title, QString::fromUtf8(l.title));
                EXPECT_EQ(b.icon, PromptIcon::Critical);
            }
            EXPECT_TRUE(sim.commands().isEmpty());
        }
    }
    // A voltage input is programmed as ever.
    shared().options.g_language = 1;
    sim.setWord(25, 3);
    auto w = open<Frm_6203Spezial>();
    choose(w.get(), "Opt_V");
    boxes.clear();
    click(w.get(), "But_Programmieren");
    EXPECT_TRUE(boxes.shown().isEmpty());
    EXPECT_EQ(sim.commands().last(), logged("T7", 0));
}

// A lone minus sign counts as 0 without a box, while letters bring a box and then 0. The field is
// rewritten in its own format, and that text, not the typed one, is what shared() holds: 25
// becomes 25.0.
TEST_F(V6203Special, NumbersOfTheValueFields) {
    auto w = open<Frm_6203Spezial>();
    enter_text(w.get(), "Txt_WertUE", "-");
    EXPECT_EQ(text(w.get(), "Txt_WertUE"), "0.000");
    EXPECT_TRUE(boxes.shown().isEmpty());
    boxes.answer(PromptAnswer::Ok);
    enter_text(w.get(), "Txt_WertOE", "abc");
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown().first().title, "Ungültige Zeichen in der Eingabe");
    EXPECT_EQ(text(w.get(), "Txt_WertOE"), "0.000");
    enter_text(w.get(), "Txt_WertOE", "25");
    EXPECT_EQ(text(w.get(), "Txt_WertOE"), "25.0");
    EXPECT_EQ(shared().isolating.g_range_in_max, "25.0");
    // Changing the input kind replaces both input values by the new kind's defaults and leaves the
    // output values alone.
    choose(w.get(), "Opt_mA");
    EXPECT_EQ(text(w.get(), "Txt_WertUE"), "4.00");
    EXPECT_EQ(text(w.get(), "Txt_WertOE"), "20.00");
    EXPECT_EQ(text(w.get(), "Txt_WertUA"), "0.000");
}

// Word 31 set to 1 opens the potentiometer fields, which show N/A otherwise. Words 34 and 35 hold
// their limits in tenths of a percent: -250 is shown as -25.0, and 12.5 is written as 125.
TEST_F(V6203Special, PotentiometerLimits) {
    sim.setWord(31, 1);
    sim.setWord(34, -250);
    auto w = open<Frm_6203Spezial>();
    EXPECT_EQ(text(w.get(), "Txt_ProzGmin"), "-25.0");
    boxes.answer(PromptAnswer::Ok);
    enter_text(w.get(), "Txt_ProzGmax", "150");
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown().first().text, "Der Wert ist zu gross, er wird angepasst");
    EXPECT_EQ(text(w.get(), "Txt_ProzGmax"), "100.0");
    enter_text(w.get(), "Txt_ProzGmax", "12.5");
    enter_text(w.get(), "Txt_WertOE", "10");
    sim.clearLog();
    click(w.get(), "But_Programmieren");
    EXPECT_EQ(sim.word(35), 125);
    EXPECT_EQ(sim.word(34), -250);
    // The potentiometer words go out ahead of the range word, beginning with word 32.
    EXPECT_EQ(sim.commands().mid(0, 2), (QStringList{logged("T0", 32), logged("T1", 0)}));
    EXPECT_EQ(sim.word(1), 0x10);
}

// The device code is read as the window opens, so each code needs a new window. Code 0 leaves the
// frequency input available; only 0x7203 is seen to take it away here.
TEST_F(V6203Special, TheV7203HasNoFrequencyOrTemperatureInput) {
    shared().isolating.g_device_code = 0x7203;
    auto w = open<Frm_6203Spezial>();
    EXPECT_FALSE(find_child<QRadioButton>(w.get(), "Opt_Hz")->isEnabled());
    EXPECT_FALSE(find_child<QRadioButton>(w.get(), "Opt_GradC")->isEnabled());
    shared().isolating.g_device_code = 0;
    auto other = open<Frm_6203Spezial>();
    EXPECT_TRUE(find_child<QRadioButton>(other.get(), "Opt_Hz")->isEnabled());
}

// As with the standard window, only the button sends T7; closing the window sends nothing.
TEST_F(V6203Special, LeavingSendsTheEndOfTheChange) {
    auto w = open<Frm_6203Spezial>();
    sim.clearLog();
    click(w.get(), "But_Beenden");
    EXPECT_EQ(sim.commands(), (QStringList{logged("T0", 0), logged("T7", 0)}));
    auto closed = open<Frm_6203Spezial>();
    sim.clearLog();
    closed->close();
    EXPECT_TRUE(sim.commands().isEmpty());
}

TEST_F(V6203Special, EnglishTexts) {
    shared().options.g_language = 2;
    auto w = open<Frm_6203Spezial>();
    EXPECT_EQ(w->windowTitle(), "Programming a linear measuring range");
    EXPECT_EQ(find_child<QPushButton>(w.get(), "But_Programmieren")->text(), "&Program");
    EXPECT_EQ(text(w.get(), "Txt_Bereichsanzeige"),
              "0.000V to 1.000V is equivalent to 0.000V to 1.000V");
}

// Both generations' special-range windows: the longest values a field shows
// stand in it whole, the sign of a negative start included.
TEST_F(V6203Special, TheLongestValuesStandWholeInTheirFields) {
    const auto expect_values_fit = [](QWidget* w) {
        for (const char* name : {"Txt_WertUE", "Txt_WertOE", "Txt_WertUA", "Txt_WertOA"}) {
            SCOPED_TRACE(name);
            for (const char* typed : {"-10.5", "10000"}) {
                enter_text(w, name, QString::fromUtf8(typed));
                auto* field = find_child<QLineEdit>(w, QString::fromUtf8(name));
                const QMargins margins = field->textMargins();
                // 4: the inner margin of the field's frame
                const int room =
                    field->contentsRect().width() - margins.left() - margins.right() - 4;
                // Measures the text the field shows after its own formatting, which can be longer
                // than the typed one, in the field's own font.
                EXPECT_GE(room, field->fontMetrics().horizontalAdvance(field->text()))
                    << field->text().toStdString();
            }
        }
    };
    // The temporary that open returns lives until the end of the full expression, so the bare
    // pointer stays valid for the whole call.
    expect_values_fit(open<Frm_6203Spezial>().get());
    expect_values_fit(open<Frm_7537Spezial>().get());
}

} // namespace
