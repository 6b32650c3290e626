/*
 * Drives a programming window against a simulated instrument and checks what the user sees, what
 * goes over the line and what is left in the shared state. A test seeds the simulated words, opens
 * the window, which reads them at load, then types or clicks and compares field texts, message
 * boxes and the word log. Order matters: words that the load should see are set before
 * openWindow(), box answers are queued before the action that raises the box, and sim.clearLog()
 * separates the load's traffic from what follows. Boxes and opened dialogs accumulate over a test,
 * so later checks index into those lists or compare their sizes.
 */
#include "common/shared.h"
#include "link/poll_timer.h"
#include "support/display_linear_fixture.h"
#include "support/silent_words.h"
#include "support/word_log.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>

namespace {

// Pins the window's state straight after loading, along with the exact read order. Later tests
// lean on these starting values: volts, three decimals, 0.200 to 1.000 shown as 200 to 1000, and
// the filter bar at 4.
TEST_F(LinearWindow, LoadShowsTheInstrumentsRange) {
    auto w = openWindow();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Programmieren eines Linearbereiches"));
    EXPECT_EQ(text(w.get(), "Txt_WertUE"), QStringLiteral("0.200"));
    EXPECT_EQ(text(w.get(), "Txt_WertOE"), QStringLiteral("1.000"));
    EXPECT_EQ(text(w.get(), "Txt_WertUA"), QStringLiteral("200"));
    EXPECT_EQ(text(w.get(), "Txt_WertOA"), QStringLiteral("1000"));
    EXPECT_TRUE(checked(w.get(), "Opt_V"));
    EXPECT_TRUE(checked(w.get(), "Opt_1P000"));
    EXPECT_FALSE(checked(w.get(), "Opt_mA"));
    // The display ends are stored as whole numbers and the decimal option only places the point:
    // 200 and 1000 with three decimals read 0.200 and 1.000. The input ends are shown here with
    // two decimals, although their fields carry three.
    EXPECT_EQ(text(w.get(), "Txt_Bereichsanzeige"),
              QStringLiteral("0.20V bis 1.00V entspricht 0.200 bis 1.000"));
    EXPECT_EQ(find_child<QLabel>(w.get(), "Lbl_Firmware")->text(),
              QStringLiteral("Firmware: V2.10"));
    EXPECT_EQ(find_child<QScrollBar>(w.get(), "Scr_Geschwind")->value(), 4);
    EXPECT_EQ(text(w.get(), "Txt_Einheit"), QStringLiteral("bar     "));
    EXPECT_TRUE(find_child<QPushButton>(w.get(), "But_Grenzwerte")->isVisible());
    EXPECT_EQ(find_child<QLabel>(w.get(), "Lbl_Anzeige")->text(),
              QStringLiteral("(-10000 bis 10000 Teile möglich)"));
    EXPECT_EQ(shared().limits.g_device_type, 0x6281);
    EXPECT_EQ(shared().limits.g_contact_response_time, 8);
    EXPECT_TRUE(shared().instrument.g_poll_enabled);
    // In the log, lower-case r and w are 16-bit words and upper-case R and W are 32-bit ones. The
    // comparison is on the whole list, so an added, dropped or reordered read at load fails here.
    QStringList reads{"r1",  "r39", "r1",  "r21", "r22", "R10", "R11", "R12",  "R13", "r24",
                      "r27", "r29", "R35", "R36", "R62", "R94", "R95", "R127", "r23", "r0"};
    // The unlock entry closes the load; a programming run starts with one of its own.
    reads << unlock();
    EXPECT_EQ(word_log(sim.frames()), reads);
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(LinearWindow, FiveDigitInstrumentsAndTheOptionWord) {
    // Subtracting 0x10000 turns the bit pattern 0x8021 into the signed 16-bit value -32735,
    // because bit 15 is set.
    sim.setWord(1, 0x8021 - 0x10000); // five digits, current, one decimal
    sim.setWord(39, 0);
    // Input points are stored in counts whose scale depends on the kind. For current, 2000 counts
    // are 4 mA and 10000 are 20 mA, so 500 counts make 1 mA; for voltage the same 2000 counts mean
    // 0.2 V.
    sim.setLongWord(62, 2000);
    sim.setLongWord(94, 10000);
    // With one decimal, -20000 and 50000 appear as -2000.0 and 5000.0 in the range line. Both lie
    // outside the four-digit limits of -10000 to 10000, so they also show that the wider limits
    // apply at load.
    sim.setLongWord(95, -20000);
    sim.setLongWord(127, 50000);
    auto w = openWindow();
    EXPECT_FALSE(find_child<QPushButton>(w.get(), "But_Grenzwerte")->isVisible());
    EXPECT_EQ(find_child<QLabel>(w.get(), "Lbl_Anzeige")->text(),
              QStringLiteral("(-100000 bis 100000 Teile möglich)"));
    EXPECT_TRUE(checked(w.get(), "Opt_mA"));
    EXPECT_TRUE(checked(w.get(), "Opt_100P0"));
    EXPECT_EQ(text(w.get(), "Txt_WertUE"), QStringLiteral("4.000"));
    EXPECT_EQ(text(w.get(), "Txt_Bereichsanzeige"),
              QStringLiteral("4.00mA bis 20.00mA entspricht -2000.0 bis 5000.0"));
    // The five-digit bounds hold for typed values.
    enter_text(w.get(), "Txt_WertOA", "99999");
    EXPECT_EQ(text(w.get(), "Txt_WertOA"), QStringLiteral("99999"));
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(LinearWindow, ProgrammingSendsTheWholeSequence) {
    auto w = openWindow();
    enter_text(w.get(), "Txt_WertUE", "0.2");
    enter_text(w.get(), "Txt_WertOE", "1");
    enter_text(w.get(), "Txt_Einheit", "°C");
    const QStringList log = programmed(w.get());

    // The run opens with unlock, then the filter word 27: bar position 4 gives 2 to the power of
    // 4, or 16. Word 1 is read before it is written and again afterwards, the second time to
    // confirm the write.
    QStringList expected{unlock(), "w27=16", "r1", "w1=3", "r1"};
    // The table has 33 points, so 32 equal steps. Inputs run from 2000 to 10000 in steps of 8000 /
    // 32 = 250 at addresses 62 to 94; display values run from 200 to 1000 in steps of 800 / 32 =
    // 25 at 95 to 127. A point's input is written and read back before its display value is sent.
    for (int i = 0; i <= 32; ++i) {
        const int in = 2000 + 250 * i;
        const int out = 200 + 25 * i;
        expected << QStringLiteral("W%1=%2").arg(62 + i).arg(in)
                 << QStringLiteral("R%1").arg(62 + i)
                 << QStringLiteral("W%1=%2").arg(95 + i).arg(out)
                 << QStringLiteral("R%1").arg(95 + i);
    }
    // The unit is packed four characters to a 32-bit word, first character in the highest byte:
    // 0xB0 is the degree sign, 0x43 is C and 0x20 a blank. The cast is needed because the top bit
    // is set and the log prints signed numbers. T7 comes last, after the unit words.
    expected << QStringLiteral("W35=%1").arg(static_cast<qint32>(0xB0432020u))
             << QStringLiteral("W36=%1").arg(0x20202020) << "T7 0";
    EXPECT_EQ(log, expected);
    EXPECT_EQ(text(w.get(), "Txt_Bereichsanzeige"), kDone);
    EXPECT_EQ(sim.longWord(94), 10000);
    // Address 111 is 95 + 16, the middle point: 200 + 16 * 25 = 600.
    EXPECT_EQ(sim.longWord(111), 600);
    EXPECT_TRUE(boxes.shown().isEmpty());
    EXPECT_TRUE(find_child<QPushButton>(w.get(), "But_Programmieren")->isEnabled());
    EXPECT_TRUE(shared().instrument.g_poll_enabled);
}

// The write of word 1 is acknowledged but not stored, so only the read-back can reveal the
// failure. The run must end at that second r1, before the first table point, then enable the
// button and polling again.
TEST_F(LinearWindow, AFlagsWordThatDoesNotReadBackStopsBeforeTheTable) {
    auto w = openWindow();
    click(w.get(), "Opt_10P00"); // the flags word would become 0x02
    // The instrument does not take the write of word 1.
    sim.onCommand(QStringLiteral("T1"), [this](const SimFrame&) -> std::optional<SimReply> {
        if (sim.selectedAddress() == 1)
            return SimReply::ack();
        // Returning nullopt leaves the command to the simulator's normal handling, so the override
        // touches word 1 alone.
        return std::nullopt;
    });
    boxes.answer(PromptAnswer::Ok);
    const QStringList log = programmed(w.get());
    EXPECT_EQ(log, (QStringList{unlock(), "w27=16", "r1", "w1=2", "r1"}));
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown().at(0).text,
              QStringLiteral(
                  "Uebertragung fehlgeschlagen, drücken Sie den Knopf 'Programmieren' erneut\n\n"
                  "Das Gerät kann bereits einen Teil der neuen Werte enthalten."));
    EXPECT_EQ(boxes.shown().at(0).title, kFailed);
    EXPECT_EQ(boxes.shown().at(0).icon, PromptIcon::Critical);
    EXPECT_EQ(text(w.get(), "Txt_Bereichsanzeige"), kFailed);
    EXPECT_TRUE(find_child<QPushButton>(w.get(), "But_Programmieren")->isEnabled());
    EXPECT_TRUE(shared().instrument.g_poll_enabled);
}

// A table point that reads back a wrong value ends the run at once. T7 and the unit words come
// after the table in a full run, so neither may appear in the log.
TEST_F(LinearWindow, AFailedTablePointEndsTheRunWithoutUnitWordsOrT7) {
    auto w = openWindow();
    // Point 10's display word reads back wrong.
    sim.onCommand(QStringLiteral("T4"), [this](const SimFrame&) -> std::optional<SimReply> {
        // Address 105 is 95 + 10. With the loaded range the value written there is 200 + 10 * 25 =
        // 450, so the -7 in the reply cannot match.
        if (sim.selectedAddress() == 105)
            return SimReply::data32(-7, "T4");
        return std::nullopt;
    });
    boxes.answer(PromptAnswer::Ok);
    const QStringList log = programmed(w.get());
    EXPECT_EQ(log.last(), QStringLiteral("R105"));
    EXPECT_FALSE(log.contains(QStringLiteral("T7 0")));
    // Address 106 holds the display value of the next point; its absence shows that the loop
    // stopped instead of carrying on after the mismatch.
    EXPECT_FALSE(log.contains(QStringLiteral("R106")));
    for (const QString& op : log)
        EXPECT_FALSE(op.startsWith(QStringLiteral("W35")) || op.startsWith(QStringLiteral("W36")));
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown().at(0).title, kFailed);
    EXPECT_EQ(text(w.get(), "Txt_Bereichsanzeige"), kFailed);
}

// A table point the instrument leaves unanswered: the link's box, then the
// one box of the failed transfer. The run has failed at its table: it reads
// back none of the words written before (every attempt was a repeat, and a
// read-back on a silent line would only offer demo mode again) and sends no
// "T7".
TEST_F(LinearWindow, ATableLeftUnansweredEndsTheRunWithOneBoxAndNoReadBack) {
    auto w = openWindow();
    sim.onCommand(QStringLiteral("T4"), [this](const SimFrame&) -> std::optional<SimReply> {
        if (sim.selectedAddress() == 105)
            return SimReply::none();
        return std::nullopt;
    });
    boxes.answer(PromptAnswer::Cancel); // the link's offer of demo mode: stay online
    boxes.answer(PromptAnswer::Ok);
    const QStringList log = programmed(w.get());
    const qsizetype silent = log.indexOf(QStringLiteral("R105"));
    // indexOf() gives -1 when the entry is missing, and the slice below would then not start at
    // the silent read. The assertion ends the test before that.
    ASSERT_GE(silent, 0);
    // From the first unanswered read onwards only repeats of the same read are allowed. An entry
    // for another address would mean that the run went on after the link had given up.
    for (const QString& op : log.mid(silent))
        EXPECT_EQ(op, QStringLiteral("R105"));
    ASSERT_EQ(boxes.shown().size(), 2);
    // Index 0 is the link's own box, so the text and title of the failed transfer are checked at
    // index 1.
    EXPECT_EQ(boxes.shown().at(1).text,
              QStringLiteral(
                  "Uebertragung fehlgeschlagen, drücken Sie den Knopf 'Programmieren' erneut\n\n"
                  "Das Gerät kann bereits einen Teil der neuen Werte enthalten."));
    EXPECT_EQ(boxes.shown().at(1).title, kFailed);
    EXPECT_EQ(text(w.get(), "Txt_Bereichsanzeige"), kFailed);
}

// Range limits are checked when programming starts, not while typing: 10.6 goes into the field
// without a box and is refused only by the button. The empty log shows that not even the unlock is
// sent.
TEST_F(LinearWindow, RefusedRangesSendNothing) {
    auto w = openWindow();
    enter_text(w.get(), "Txt_WertUE", "0");
    enter_text(w.get(), "Txt_WertOE", "10.6");
    boxes.answer(PromptAnswer::Ok);
    EXPECT_TRUE(programmed(w.get()).isEmpty());
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown().at(0).text,
              QStringLiteral("Einer der Eingangswerte ist zu gross! Maximum 10.5V ist zulässig."));
    EXPECT_EQ(boxes.shown().at(0).title, QStringLiteral("Eingangsbereich nicht möglich!"));

    // Equal ends likewise.
    enter_text(w.get(), "Txt_WertOE", "0");
    boxes.answer(PromptAnswer::Ok);
    // The upper end is now 0 like the lower one, which leaves no span to divide into table steps.
    // The first box is still in the list, so this one is at index 1.
    EXPECT_TRUE(programmed(w.get()).isEmpty());
    EXPECT_EQ(boxes.shown().at(1).title, QStringLiteral("Eingangswerte unmöglich"));
}

TEST_F(LinearWindow, AnInputEndLeftInvalidStopsProgrammingBeforeTheFirstFrame) {
    expect_an_invalid_input_end_stops_before_the_first_frame();
}

// A span of 0.15 V raises a notice that informs but does not stop: after Ok the run goes through
// to T7. The last input point is 0.15 V at 10000 counts per volt, hence 1500.
TEST_F(LinearWindow, ANarrowRangeIsProgrammedAfterItsNotice) {
    auto w = openWindow();
    enter_text(w.get(), "Txt_WertUE", "0");
    enter_text(w.get(), "Txt_WertOE", "0.15");
    boxes.answer(PromptAnswer::Ok);
    const QStringList log = programmed(w.get());
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown().at(0).text,
              QStringLiteral("Die Genauigkeit ist beim gewählten Eingangsbereich reduziert!"));
    EXPECT_EQ(boxes.shown().at(0).icon, PromptIcon::Information);
    EXPECT_EQ(log.last(), QStringLiteral("T7 0"));
    EXPECT_EQ(sim.longWord(94), 1500);
}

// Choosing another kind replaces the range with that kind's defaults, here 0 to 1000 Hz shown as 0
// to 1000. Frequency also needs a full-scale word, and the expected order puts word 23 before word
// 1.
TEST_F(LinearWindow, FrequencyWritesItsFullScaleBeforeTheFlagsWord) {
    auto w = openWindow();
    click(w.get(), "Opt_Hz");
    EXPECT_EQ(text(w.get(), "Txt_WertUE"), QStringLiteral("0.0"));
    EXPECT_EQ(text(w.get(), "Txt_WertOE"), QStringLiteral("1000.0"));
    EXPECT_EQ(text(w.get(), "Txt_WertUA"), QStringLiteral("0"));
    EXPECT_EQ(text(w.get(), "Txt_WertOA"), QStringLiteral("1000"));
    const QStringList log = programmed(w.get());
    // The full scale is 1001 for an upper end of 1000 Hz. Flags word 131 is 0x83: 0x80 for
    // frequency plus the three decimals still selected from the load.
    EXPECT_EQ(log.mid(0, 6), (QStringList{unlock(), "w27=16", "r1", "w23=1001", "w1=131", "r1"}));
    // Input counts are relative to the full scale: 10000 * 1000 / 1001 = 9990.01, stored as 9990.
    // The last point therefore stays just below 10000.
    EXPECT_EQ(sim.longWord(94), 9990);
    EXPECT_EQ(sim.word(23), 1001);
    EXPECT_EQ(shared().display.g_freq_full_scale, 1001);
    EXPECT_EQ(log.last(), QStringLiteral("T7 0"));
}

// A lower end of 1000 Hz above an upper end of 1 Hz is refused with the log still empty, so
// neither the full scale nor the filter word has been written.
TEST_F(LinearWindow, AFallingFrequencyRangeIsRefusedBeforeAnyRangeWord) {
    auto w = openWindow();
    click(w.get(), "Opt_Hz");
    enter_text(w.get(), "Txt_WertUE", "1000");
    enter_text(w.get(), "Txt_WertOE", "1");
    boxes.answer(PromptAnswer::Ok);
    EXPECT_TRUE(programmed(w.get()).isEmpty());
    EXPECT_EQ(boxes.shown().at(0).title, QStringLiteral("Frequenz ausserhalb der Limiten!"));
}

// Takes one window through the three outcomes of leaving a field: a number out of range is moved
// to the limit with a box, decimals in a whole-number field are cut without one, and text that is
// no number is reported as an error. The steps build on each other, since the box count and the
// range line carry over.
TEST_F(LinearWindow, FieldChecks) {
    auto w = openWindow();
    boxes.answer(PromptAnswer::Ok);
    enter_text(w.get(), "Txt_WertUE", "-0.3");
    EXPECT_EQ(text(w.get(), "Txt_WertUE"), QStringLiteral("0.00"));
    EXPECT_EQ(boxes.shown().last().text,
              QStringLiteral("Der Wert Eingang Minimum liegt ausserhalb des möglichen Bereiches, "
                             "er wird angepasst"));
    EXPECT_EQ(boxes.shown().last().title, QStringLiteral("Wert wird angepasst"));

    enter_text(w.get(), "Txt_WertUA", "12.7");
    EXPECT_EQ(text(w.get(), "Txt_WertUA"), QStringLiteral("12"));
    EXPECT_EQ(boxes.shown().size(), 1) << "cut silently";

    boxes.answer(PromptAnswer::Ok);
    enter_text(w.get(), "Txt_WertUA", "-20000");
    EXPECT_EQ(text(w.get(), "Txt_WertUA"), QStringLiteral("-10000"));
    EXPECT_EQ(boxes.shown().size(), 2);
    // The range line follows the adjusted value, not the typed one: -10000 with three decimals
    // reads -10.000.
    EXPECT_EQ(text(w.get(), "Txt_Bereichsanzeige"),
              QStringLiteral("0.00V bis 1.00V entspricht -10.000 bis 1.000"));

    boxes.answer(PromptAnswer::Ok);
    enter_text(w.get(), "Txt_WertOA", "abc");
    // The field now shows 0, but it still counts as invalid: the range line is empty, and
    // programming is refused below although 0 would be a valid number.
    EXPECT_EQ(text(w.get(), "Txt_WertOA"), QStringLiteral("0"));
    EXPECT_EQ(boxes.shown().last().text,
              QStringLiteral("Die Eingabe im Feld 'Ausgang Maximum' ist ungültig, nur Zahlen "
                             "zwischen -2000 und 10000 sind möglich"));
    EXPECT_EQ(boxes.shown().last().title, QStringLiteral("Ungültige Eingabe"));
    EXPECT_EQ(boxes.shown().last().icon, PromptIcon::Critical);
    EXPECT_TRUE(text(w.get(), "Txt_Bereichsanzeige").isEmpty());

    // An invalid field stops programming before anything is sent, and says
    // why again.
    boxes.answer(PromptAnswer::Ok);
    EXPECT_TRUE(programmed(w.get()).isEmpty());
    EXPECT_EQ(boxes.shown().size(), 4);
    // Index 2 is the box raised by "abc", the third so far, after the two for adjusted values. The
    // refusal at the button must repeat that same text.
    EXPECT_EQ(boxes.shown().last().text, boxes.shown().at(2).text);

    // English texts.
    shared().options.g_language = 2;
    boxes.answer(PromptAnswer::Ok);
    enter_text(w.get(), "Txt_WertUE", "x");
    EXPECT_EQ(boxes.shown().last().text,
              QStringLiteral("The value in the 'input minimum' field is invalid, it must be any "
                             "number between 0.0 and 20.0."));
}

// Switching the kind resets both ranges to defaults, while clicking the kind already selected must
// not, or it would wipe what the user has typed. The decimal options only move the point and
// update the shared factor.
TEST_F(LinearWindow, KindAndDecimalOptions) {
    auto w = openWindow();
    click(w.get(), "Opt_mA");
    EXPECT_TRUE(checked(w.get(), "Opt_mA"));
    EXPECT_FALSE(checked(w.get(), "Opt_V"));
    EXPECT_EQ(text(w.get(), "Txt_WertUE"), QStringLiteral("4.00"));
    EXPECT_EQ(text(w.get(), "Txt_WertOE"), QStringLiteral("20.00"));
    EXPECT_EQ(text(w.get(), "Txt_Bereichsanzeige"),
              QStringLiteral("4.00mA bis 20.00mA entspricht 0.000 bis 1.000"));
    // The same kind again keeps the values.
    enter_text(w.get(), "Txt_WertOE", "12");
    click(w.get(), "Opt_mA");
    EXPECT_TRUE(checked(w.get(), "Opt_mA"));
    EXPECT_EQ(text(w.get(), "Txt_WertOE"), QStringLiteral("12.00"));

    click(w.get(), "Opt_1000");
    EXPECT_TRUE(checked(w.get(), "Opt_1000"));
    EXPECT_FALSE(checked(w.get(), "Opt_1P000"));
    // The factor goes with the number of decimals: 0.1 for none and 1.0 for one.
    EXPECT_DOUBLE_EQ(shared().temperature.g_temperature_factor, 0.1);
    EXPECT_EQ(text(w.get(), "Txt_Bereichsanzeige"),
              QStringLiteral("4.00mA bis 12.00mA entspricht 0 bis 1000"));
    click(w.get(), "Opt_100P0");
    EXPECT_DOUBLE_EQ(shared().temperature.g_temperature_factor, 1.0);

    // The bar sets the filter that programming writes.
    find_child<QScrollBar>(w.get(), "Scr_Geschwind")->setValue(6);
    // Entry 0 is the unlock, so the filter write is at index 1. Bar position 6 gives 2 to the
    // power of 6, or 64.
    EXPECT_EQ(programmed(w.get()).at(1), QStringLiteral("w27=64"));
}

TEST_F(LinearWindow, PollShowsTheMeasuredValue) {
    auto w = openWindow();
    // The value arrives as two signed 16-bit halves, and the low half must be taken as unsigned:
    // high 1 and low -1 give 65536 + 65535 = 131071. High -1 and low -2 form 0xFFFFFFFE, which is
    // -2 and reads -0.02 with two decimals. A decimal count of 4 leaves the field empty.
    const struct {
        qint32 high, low, decimals;
        const char* shown;
    } cases[] = {{1, -1, 0, "131071"},
                 {0, 1234, 1, "123.4"},
                 {0, 1234, 3, "1.234"},
                 {0, 1234, 4, ""},
                 {-1, -2, 2, "-0.02"}};
    for (const auto& c : cases) {
        high = c.high;
        low = c.low;
        decimals = c.decimals;
        sim.clearLog();
        ASSERT_TRUE(poller(w.get())->poll_now());
        EXPECT_EQ(sim.commands(), (QStringList{"TC 0000", "TB 0000", "TA 0000"}));
        EXPECT_EQ(text(w.get(), "Txt_Messwert"), QString::fromUtf8(c.shown));
    }
    EXPECT_EQ(poller(w.get())->interval(), 3000);
}

// Polling needs firmware 1.02 or later. 0x101 is just below that; 0x1000 is numerically above
// 0x102 and must still count as old, so comparing the whole word against 0x102 would not pass.
// poll_now() returns true in both cases, although nothing is sent.
TEST_F(LinearWindow, OldFirmwareShowsItsVersionInsteadOfPolling) {
    for (const qint32 firmware : {0x101, 0x1000}) {
        sim.setWord(24, firmware);
        auto w = openWindow();
        sim.clearLog();
        ASSERT_TRUE(poller(w.get())->poll_now());
        EXPECT_TRUE(sim.frames().isEmpty());
        EXPECT_EQ(text(w.get(), "Txt_Messwert"), QStringLiteral("Ab Ver. 1.02"));
    }
}

// Attempts a poll from within a programming run, at command T3. The run relies on an unbroken
// sequence of writes and read-backs, so polling has to be off until it ends.
TEST_F(LinearWindow, NoPollDuringAProgrammingRun) {
    auto w = openWindow();
    const PollDuringRun r = pollDuringRun(w.get(), "T3");
    // Without this check the test would also pass if the attempt had never been made.
    EXPECT_TRUE(r.tried);
    EXPECT_FALSE(r.pollingOn);
    EXPECT_FALSE(r.ran);
    EXPECT_FALSE(r.log.contains(QStringLiteral("TC 0")));
    EXPECT_TRUE(poller(w.get())->poll_now()) << "polling again after the run";
}

TEST_F(LinearWindow, OfflineTheWindowNamesNothingOfTheInstrument) {
    // Without a port every read gives 0; in demo mode the demo values. Either
    // way the fields start from the same range to edit, and neither the
    // status line, the firmware label, the poll nor the limit button tells
    // anything of an instrument; programming ends with the demo text.
    for (const bool noPort : {false, true}) {
        SCOPED_TRACE(noPort ? "no port" : "demo mode");
        shared().link.g_demo_mode = !noPort;
        shared().link.g_no_port = noPort;
        // The box list outlives the window, so it is emptied to let the check at the end of the
        // pass count only this pass.
        boxes.clear();
        auto w = openWindow();
        EXPECT_EQ(find_child<QLabel>(w.get(), "Lbl_Firmware")->text(),
                  QStringLiteral("Firmware: Demo"));
        EXPECT_EQ(text(w.get(), "Txt_WertUE"), QStringLiteral("0.000"));
        EXPECT_EQ(text(w.get(), "Txt_WertOE"), QStringLiteral("1.000"));
        EXPECT_EQ(text(w.get(), "Txt_WertUA"), QStringLiteral("0"));
        EXPECT_EQ(text(w.get(), "Txt_WertOA"), QStringLiteral("10000"));
        EXPECT_TRUE(checked(w.get(), "Opt_V"));
        EXPECT_TRUE(checked(w.get(), "Opt_1000"));
        EXPECT_EQ(text(w.get(), "Txt_Bereichsanzeige"), QStringLiteral("Demo"));
        EXPECT_EQ(find_child<QScrollBar>(w.get(), "Scr_Geschwind")->value(), 2);
        EXPECT_TRUE(text(w.get(), "Txt_Einheit").trimmed().isEmpty());
        // The option word read is no instrument's: the limit contacts stay.
        EXPECT_TRUE(find_child<QPushButton>(w.get(), "But_Grenzwerte")->isVisible());
        ASSERT_TRUE(poller(w.get())->poll_now());
        EXPECT_EQ(text(w.get(), "Txt_Messwert"), QStringLiteral("Demo"));
        programmed(w.get());
        // The log is not cleared anywhere in this test, so the check covers the load, the poll and
        // the programming click together.
        EXPECT_TRUE(sim.frames().isEmpty());
        EXPECT_EQ(text(w.get(), "Txt_Bereichsanzeige"), kDemoDone);
        EXPECT_TRUE(boxes.shown().isEmpty());
    }
}

TEST_F(LinearWindow, UnitTextOfMoreThanEightCharacters) {
    auto w = openWindow();
    enter_text(w.get(), "Txt_Einheit", "ABCDEFGHIJ");
    EXPECT_EQ(text(w.get(), "Txt_Einheit"), QStringLiteral("ABCDEFGH  "));
    const QStringList log = programmed(w.get());
    EXPECT_TRUE(log.contains(QStringLiteral("W35=%1").arg(0x41424344)));
    EXPECT_TRUE(log.contains(QStringLiteral("W36=%1").arg(0x45464748)));
}

TEST_F(LinearWindow, TheTemperatureOptionHandsOverToTheTemperatureDialog) {
    stub_window(QStringLiteral("Frm_Tempsensor32"));
    bool pollingOff = false;
    // Runs while the dialog is showing. The poll flag has to be captured here because the handler
    // itself switches polling back on before the click returns.
    host.onShow(QStringLiteral("Frm_Tempsensor32"), [&](QDialog*) {
        pollingOff = !shared().instrument.g_poll_enabled;
        shared().temperature.g_temp_range_class = 3;
        shared().instrument.g_poll_enabled = true; // the dialog's exit
    });
    auto w = openWindow();
    // Two decimals are selected first so that the change to one decimal, made by the temperature
    // kind, becomes visible.
    click(w.get(), "Opt_10P00");
    sim.clearLog();
    click(w.get(), "Opt_temp");
    EXPECT_EQ(host.opened(), QStringList{"Frm_Tempsensor32"});
    EXPECT_EQ(ownerOf(QStringLiteral("Frm_Tempsensor32")), QStringLiteral("Frm_6281Linear"));
    EXPECT_TRUE(pollingOff);
    EXPECT_TRUE(sim.frames().isEmpty());
    EXPECT_TRUE(checked(w.get(), "Opt_temp"));
    EXPECT_FALSE(checked(w.get(), "Opt_V"));
    EXPECT_TRUE(checked(w.get(), "Opt_100P0")) << "tenths of a degree instead of two decimals";
    EXPECT_DOUBLE_EQ(shared().temperature.g_temperature_factor, 1.0);
    EXPECT_FALSE(find_child<QRadioButton>(w.get(), "Opt_10P00")->isEnabled());
    EXPECT_EQ(text(w.get(), "Txt_Bereichsanzeige"), QStringLiteral("-100°C ... +500°C"));
    // Temperatures are held in tenths of a degree: -100 °C is -1000 and +500 °C is 5000. The input
    // fields have no meaning for this kind and are emptied and disabled.
    EXPECT_EQ(text(w.get(), "Txt_WertUA"), QStringLiteral("-1000"));
    EXPECT_EQ(text(w.get(), "Txt_WertOA"), QStringLiteral("5000"));
    EXPECT_TRUE(text(w.get(), "Txt_WertUE").isEmpty());
    EXPECT_FALSE(find_child<QLineEdit>(w.get(), "Txt_WertUE")->isEnabled());
    EXPECT_EQ(text(w.get(), "Txt_Einheit"), QStringLiteral("°C"));

    // Programming the temperature kind writes the filter and opens the dialog again.
    EXPECT_EQ(programmed(w.get()), (QStringList{unlock(), "w27=16"}));
    EXPECT_EQ(host.opened().size(), 2);
}

// The import repeats the load's reads without the leading r1 and r39, the closing r0 and the
// unlock. It refreshes the firmware label but leaves the typed 900 alone, so importing does not
// discard edits.
TEST_F(LinearWindow, ImportReadsAgainWithoutTouchingTheFields) {
    auto w = openWindow();
    enter_text(w.get(), "Txt_WertOA", "900");
    sim.setWord(24, 0x301);
    sim.clearLog();
    click(w.get(), "But_EEPROM");
    EXPECT_EQ(word_log(sim.frames()),
              (QStringList{"r1", "r21", "r22", "R10", "R11", "R12", "R13", "r24", "r27", "r29",
                           "R35", "R36", "R62", "R94", "R95", "R127", "r23"}));
    EXPECT_EQ(find_child<QLabel>(w.get(), "Lbl_Firmware")->text(),
              QStringLiteral("Firmware: V3.01"));
    EXPECT_EQ(text(w.get(), "Txt_WertOA"), QStringLiteral("900"));
    EXPECT_TRUE(shared().instrument.g_poll_enabled);
}

// Covers demo mode chosen before the import and demo mode chosen during it. The status texts
// differ, and both tell the user that the values shown did not come from the instrument.
TEST_F(LinearWindow, ImportAfterDemoWasChosenSaysNothingWasRead) {
    auto w = openWindow();
    const QString firmware = find_child<QLabel>(w.get(), "Lbl_Firmware")->text();
    // Demo mode chosen in an earlier transaction's box.
    shared().link.g_demo_mode = true;
    sim.clearLog();
    click(w.get(), "But_EEPROM");
    EXPECT_TRUE(sim.frames().isEmpty());
    EXPECT_EQ(text(w.get(), "Txt_Bereichsanzeige"),
              QStringLiteral("Demo Modus: es wurde nichts aus dem Gerät gelesen."));
    EXPECT_EQ(find_child<QLabel>(w.get(), "Lbl_Firmware")->text(),
              QStringLiteral("Firmware: Demo"));
    EXPECT_NE(firmware, QStringLiteral("Firmware: Demo"));
    EXPECT_TRUE(boxes.shown().isEmpty());

    // Chosen in the box of the import's own first read.
    shared().link.g_demo_mode = false;
    // Shortens the wait for a reply, so that the unanswered attempts do not slow the test down.
    link().timing().reply_ms = 2;
    never_answer(sim, QStringLiteral("T2"), {1});
    // Ok accepts the link's offer of demo mode, whereas Cancel would stay online.
    boxes.answer(PromptAnswer::Ok);
    click(w.get(), "But_EEPROM");
    EXPECT_EQ(text(w.get(), "Txt_Bereichsanzeige"),
              QStringLiteral("Demo Modus gewählt: die Werte wurden nicht aus dem Gerät gelesen."));
}

TEST_F(LinearWindow, AMeasuredValueAfterDemoWasChosenIsShownAsDemo) {
    high = 1;
    low = 2;
    decimals = 0;
    auto w = openWindow();
    ASSERT_TRUE(poller(w.get())->poll_now());
    // 1 * 65536 + 2 = 65538, a real reading that the later polls must not leave standing.
    EXPECT_EQ(text(w.get(), "Txt_Messwert"), QStringLiteral("65538"));
    // The instrument falls silent in a poll; the user takes demo mode.
    link().timing().reply_ms = 2;
    // TB is the second of the three poll commands, so the line goes silent with the reading half
    // done. The partial value must not be shown; the field changes to the demo text instead.
    sim.onCommand(QStringLiteral("TB"), [](const SimFrame&) { return SimReply::none(); });
    boxes.answer(PromptAnswer::Ok);
    ASSERT_TRUE(poller(w.get())->poll_now());
    EXPECT_EQ(text(w.get(), "Txt_Messwert"), QStringLiteral("Demo"));
    sim.clearLog();
    ASSERT_TRUE(poller(w.get())->poll_now());
    EXPECT_EQ(text(w.get(), "Txt_Messwert"), QStringLiteral("Demo"));
    EXPECT_TRUE(sim.frames().isEmpty());
}

TEST_F(LinearWindow, ExitAndFirmwareFix) {
    stub_window(QStringLiteral("Frm_5376Firmwarefix"));
    auto w = openWindow();
    QTest::keyPress(w.get(), Qt::Key_Q, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyRelease(w.get(), Qt::Key_Q, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(host.opened(), QStringList{"Frm_5376Firmwarefix"});
    EXPECT_EQ(ownerOf(QStringLiteral("Frm_5376Firmwarefix")), QStringLiteral("Frm_6281Linear"));

    sim.clearLog();
    click(w.get(), "But_Beenden");
    // Closing sends just T7 and leaves polling off, unlike the import and the dialogs opened from
    // this window, after which polling is on again.
    EXPECT_EQ(sim.commands(), QStringList{"T7 0000"});
    EXPECT_FALSE(w->isVisible());
    EXPECT_FALSE(shared().instrument.g_poll_enabled);
}

TEST_F(LinearWindow, TheLimitDialogGetsItsContext) {
    stub_window(QStringLiteral("Frm_Grenzwerte32"));
    LimitDialogContext seen;
    bool pollingOff = false;
    host.onShow(QStringLiteral("Frm_Grenzwerte32"), [&](QDialog*) {
        // Copies the context at the moment the dialog appears, so the checks below test what the
        // dialog was given and not what the shared state holds afterwards.
        seen = shared().limits;
        pollingOff = !shared().instrument.g_poll_enabled;
    });
    auto w = openWindow();
    // Changed after the load on purpose: the dialog must receive -1999 and 0x0302, which it can
    // only do if the button reads the range and word 1 afresh.
    sim.setLongWord(95, -1999);
    sim.setWord(1, 0x0302);
    shared().limits.g_hysteresis_locked = true; // left by another window
    sim.clearLog();
    boxes.answer(PromptAnswer::Yes);
    click(w.get(), "But_Grenzwerte");
    EXPECT_EQ(word_log(sim.frames()), (QStringList{"R95", "R127", "r1"}));
    ASSERT_EQ(host.opened(), QStringList{"Frm_Grenzwerte32"});
    EXPECT_EQ(ownerOf(QStringLiteral("Frm_Grenzwerte32")), QStringLiteral("Frm_6281Linear"));
    EXPECT_TRUE(pollingOff);
    EXPECT_TRUE(shared().instrument.g_poll_enabled);
    EXPECT_EQ(seen.g_device_type, 0x6281);
    EXPECT_EQ(seen.g_limit_lower, -1999);
    EXPECT_EQ(seen.g_limit_upper, 1000);
    EXPECT_EQ(shared().instrument.g_config_word, 0x0302);
    // The button reads only R95, R127 and r1, so these limits and hystereses come from the values
    // kept since the load. The addresses 10 to 13 are passed along with them.
    EXPECT_EQ(seen.g_limit1, 500);
    EXPECT_EQ(seen.g_limit2, 700);
    EXPECT_EQ(seen.g_limit_hyst1, 5);
    EXPECT_EQ(seen.g_limit_hyst2, 6);
    // The flag was set to true above, so false here proves that the window resets it instead of
    // passing on what another dialog left behind.
    EXPECT_FALSE(seen.g_hysteresis_locked);
    EXPECT_EQ(seen.g_limit_addr_flags, 1);
    EXPECT_EQ(seen.g_limit_addr1, 10);
    EXPECT_EQ(seen.g_limit_addr2, 11);
    EXPECT_EQ(seen.g_limit_addr_hyst1, 12);
    EXPECT_EQ(seen.g_limit_addr_hyst2, 13);
    EXPECT_EQ(seen.g_contact_response_time_addr, 29);
    EXPECT_EQ(seen.g_contact_response_time, 8);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown().at(0).title, QStringLiteral("Bereich programmiert ?"));
    EXPECT_EQ(boxes.shown().at(0).buttons, PromptButtons::YesNo);

    // No: no dialog.
    boxes.answer(PromptAnswer::No);
    click(w.get(), "But_Grenzwerte");
    EXPECT_EQ(host.opened().size(), 1);
    EXPECT_TRUE(shared().instrument.g_poll_enabled);
}

TEST_F(LinearWindow, NoLimitDialogWithoutARange) {
    stub_window(QStringLiteral("Frm_Grenzwerte32"));
    auto w = openWindow();
    // The upper display end, word 127, is also 1000, so the range has no width. This is checked
    // before the question about a programmed range: the only box is the notice, and no dialog
    // opens.
    sim.setLongWord(95, 1000);
    boxes.answer(PromptAnswer::Ok);
    click(w.get(), "But_Grenzwerte");
    EXPECT_TRUE(host.opened().isEmpty());
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown().at(0).text,
              QStringLiteral("Das Gerät besitzt momentan noch keinen gültigen Messbereich. "
                             "Programmieren Sie zuerst einen Messbereich"));
    EXPECT_EQ(boxes.shown().at(0).title, QStringLiteral("Messbereich ungültig !"));
}

// For firmware 1.07 the contact response time is in word 28 instead of 29. The load has to read
// the value from there, and the dialog must be given the matching address, or it would work on the
// wrong word.
TEST_F(LinearWindow, Firmware107KeepsItsResponseTimeInWord28) {
    sim.setWord(24, 0x107);
    sim.setWord(28, 32);
    stub_window(QStringLiteral("Frm_Grenzwerte32"));
    auto w = openWindow();
    EXPECT_EQ(shared().limits.g_contact_response_time, 32);
    boxes.answer(PromptAnswer::Yes);
    click(w.get(), "But_Grenzwerte");
    EXPECT_EQ(shared().limits.g_contact_response_time_addr, 28);
}

TEST_F(LinearWindow, TheOutputDialogGetsItsContext) {
    stub_window(QStringLiteral("Frm_Signalausgang32"));
    OutputDialogContext seen;
    bool pollingOff = false;
    host.onShow(QStringLiteral("Frm_Signalausgang32"), [&](QDialog*) {
        seen = shared().output;
        pollingOff = !shared().instrument.g_poll_enabled;
    });
    // Word 22 holds the upper output end in hundredths of a milliamp: 1950 becomes 19.5. It is set
    // before the window opens because the button sends no frames and relies on what the load read.
    sim.setWord(22, 1950);
    auto w = openWindow();
    // Stale values for a voltage output. The checks below expect kind 0 and a voltage maximum of
    // 0, so the window must overwrite the whole set and not just the current fields.
    shared().output.g_output_kind = 2; // left by another window
    shared().output.g_output_v_max = 10;
    sim.clearLog();
    shared().options.g_language = 2;
    boxes.answer(PromptAnswer::Yes);
    click(w.get(), "But_Strom");
    EXPECT_TRUE(sim.frames().isEmpty());
    ASSERT_EQ(host.opened(), QStringList{"Frm_Signalausgang32"});
    EXPECT_TRUE(pollingOff);
    EXPECT_TRUE(shared().instrument.g_poll_enabled);
    EXPECT_EQ(seen.g_output_kind, 0);
    EXPECT_DOUBLE_EQ(seen.g_output_ma_min, 0.0);
    EXPECT_DOUBLE_EQ(seen.g_output_ma_max, 20.0);
    EXPECT_DOUBLE_EQ(seen.g_output_v_max, 0.0);
    EXPECT_DOUBLE_EQ(seen.g_output_min, 4.0);
    EXPECT_DOUBLE_EQ(seen.g_output_max, 19.5);
    EXPECT_EQ(boxes.shown().at(0).text,
              QStringLiteral("Before setting the signal output, you need to program a valid "
                             "measuring range. Did you program a measuring range ?"));
    EXPECT_EQ(boxes.shown().at(0).title, QStringLiteral("Measuring range programmed ?"));
}

} // namespace
