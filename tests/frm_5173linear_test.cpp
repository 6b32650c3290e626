/*
 * Runs the 5173 linear range window against a simulated instrument and compares its fields,
 * message boxes, shared state and the log of instrument words read and written. A test sets words
 * in the simulator, opens the window so that it reads them, edits the fields, then starts a
 * programming run whose log it compares. A full run unlocks, reads the flags word, writes it and
 * reads it back, then sends the point tables, the filter and the closing T7. The tables have 33
 * points: inputs in words 62 to 94, display values in words 95 to 127. Words meant for opening
 * must be set before the window opens, and answers to message boxes must be queued before the
 * action that raises them.
 */
#include "support/display_5173_fixture.h"
#include "support/silent_words.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

namespace {

// The fields come from the table ends alone: words 62 and 94 give the input ends, 95 and 127 the
// display ends, and the 31 points between them are not read. In the 1 V range an input word counts
// 10000 per volt, so 2000 shows as 0.20 and 10000 as 1.00.
TEST_F(Linear5173, OpeningShowsTheInstrumentsRange) {
    auto w = openWindow();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Programmieren eines Linearbereiches"));
    // The order is part of the check. The flags word comes first, and the unlock follows the last
    // read, so the window has read its values before the instrument is opened for changes.
    EXPECT_EQ(log(),
              (QStringList{"r1", "r22", "r20", "r24", "r62", "r94", "r95", "r127", unlock()}));
    EXPECT_EQ(text(w.get(), "Txt_WertUE"), QStringLiteral("0.20"));
    EXPECT_EQ(text(w.get(), "Txt_WertOE"), QStringLiteral("1.00"));
    EXPECT_EQ(text(w.get(), "Txt_WertUA"), QStringLiteral("200"));
    EXPECT_EQ(text(w.get(), "Txt_WertOA"), QStringLiteral("1000"));
    EXPECT_EQ(text(w.get(), "Txt_Bereichsanzeige"),
              QStringLiteral("0.20V bis 1.00V entspricht 0.200 bis 1.000"));
    EXPECT_TRUE(checked(w.get(), "Opt_V"));
    EXPECT_TRUE(checked(w.get(), "Opt_1P000"));
    EXPECT_TRUE(checked(w.get(), "Opt_Ist"));
    EXPECT_FALSE(checked(w.get(), "Chk_5digit"));
    EXPECT_FALSE(enabled(w.get(), "Opt_1P0000"));
    EXPECT_FALSE(enabled(w.get(), "Opt_temp"));
    EXPECT_FALSE(enabled(w.get(), "Opt_Hz"));
    EXPECT_EQ(find_child<QLabel>(w.get(), "Lbl_Anzeige")->text(),
              QStringLiteral("(-2000 bis 10000 Teile möglich)"));
    // The bar holds the exponent, not the filter itself: position 4 stands for the 16 expected in
    // the shared state below, since 2 to the power 4 is 16.
    EXPECT_EQ(find_child<QScrollBar>(w.get(), "Scr_Geschwindigkeit")->value(), 4);
    EXPECT_EQ(shared().instrument.g_display_filter, 16);
    EXPECT_EQ(shared().instrument.g_firmware_version, 0x106);
    // This value comes from word 24, read at opening. The limit dialog later gets it from the
    // shared state without a new read.
    EXPECT_EQ(shared().limits.g_contact_response_time, 8);
    EXPECT_EQ(shared().limits.g_device_type, 5173);
    EXPECT_TRUE(shared().instrument.g_poll_enabled);
    EXPECT_EQ(poller(w.get())->interval(), 3500);
    EXPECT_TRUE(boxes.shown().isEmpty());
}

// The table words stay the same through the rows, so only the flags word changes how they are
// scaled. Input word 10000 shows as 1.00 in the 1 V range, as 10.00 with 0x10 set (1000 per volt)
// and as 20.00 with 0x20 set (500 per mA). In 0x1012 the top digit 1 selects Opt_Min, the 0x10 the
// 10 V range and the final 2 two decimals. The last three rows don't take the table words: they
// show 0 to 10000 on the display side, with input ends of 0.00 and 1.00 or none at all.
TEST_F(Linear5173, OpeningByTheFlagsWord) {
    const struct {
        qint32 flags;
        const char* kind; // "" for the temperature state: no kind option
        const char* point;
        const char* mode;
        const char* ue;
        const char* oe;
        const char* ua;
        const char* oa;
    } cases[] = {
        {0x1012, "Opt_V", "Opt_10P00", "Opt_Min", "2.00", "10.00", "200", "1000"},
        {0x2021, "Opt_mA", "Opt_100P0", "Opt_Max", "4.00", "20.00", "200", "1000"},
        {0x0007, "Opt_V", "Opt_1P000", "Opt_Ist", "0.20", "1.00", "200", "1000"},
        {0x3000, "Opt_V", "Opt_1000", "Opt_Ist", "0.20", "1.00", "200", "1000"},
        {0x0030, "Opt_mA", "Opt_1000", "Opt_Ist", "0.00", "1.00", "0", "10000"},
        {0x0080, "Opt_Hz", "Opt_1000", "Opt_Ist", "0.00", "1.00", "0", "10000"},
        {0x0040, "", "Opt_1000", "Opt_Ist", "", "", "0", "10000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flags);
        sim.setWord(1, c.flags);
        auto w = openWindow();
        // Going through all four options proves that the expected one is checked and the others
        // are not. An empty kind matches none of the names, so the temperature row requires all
        // four to be unchecked, Opt_temp included.
        for (const char* kind : {"Opt_V", "Opt_mA", "Opt_temp", "Opt_Hz"})
            EXPECT_EQ(checked(w.get(), kind), qstrcmp(kind, c.kind) == 0) << kind;
        EXPECT_TRUE(checked(w.get(), c.point));
        EXPECT_TRUE(checked(w.get(), c.mode));
        EXPECT_EQ(text(w.get(), "Txt_WertUE"), QString::fromUtf8(c.ue));
        EXPECT_EQ(text(w.get(), "Txt_WertOE"), QString::fromUtf8(c.oe));
        EXPECT_EQ(text(w.get(), "Txt_WertUA"), QString::fromUtf8(c.ua));
        EXPECT_EQ(text(w.get(), "Txt_WertOA"), QString::fromUtf8(c.oa));
        const bool temperature = c.flags == 0x0040;
        // In the temperature state the options with decimals are locked, which leaves Opt_1000 as
        // the checked one.
        EXPECT_EQ(enabled(w.get(), "Opt_10P00"), !temperature);
        EXPECT_EQ(enabled(w.get(), "Opt_1P000"), !temperature);
    }
    // The display mode 3 is the actual value, in the copy of the flags word too.
    EXPECT_EQ(shared().instrument.g_config_word, 0x0040);
    // With mode 3 in bits 12 and 13, the copy loses 0x3000 and keeps the 3 for three decimals. A
    // run then writes the reduced word, so the T4 below carries 3 and not 0x3003.
    sim.setWord(1, 0x3003);
    auto w = openWindow();
    EXPECT_EQ(shared().instrument.g_config_word, 0x0003);
    EXPECT_EQ(text(w.get(), "Txt_Bereichsanzeige"),
              QStringLiteral("0.20V bis 1.00V entspricht 0.200 bis 1.000"));
    EXPECT_TRUE(programmed(w.get()).contains(QStringLiteral("T4 3")));
}

// A filter word that is not a power of two is moved to one before it reaches the bar: 12 becomes
// 16, 6 becomes 8 and 3 becomes 4. The values 0 and 100 fall back to 8 at position 3. The
// normalised value is also what a run writes, so programming without touching the bar can change
// word 20 in the instrument.
TEST_F(Linear5173, TheFilterIsAPowerOfTwoOnTheBarAndInTheWord) {
    const struct {
        qint32 word;
        int position;
        qint32 filter;
    } cases[] = {{16, 4, 16}, {12, 4, 16}, {6, 3, 8}, {3, 2, 4},
                 {0, 3, 8},   {100, 3, 8}, {1, 0, 1}, {64, 6, 64}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        sim.setWord(20, c.word);
        auto w = openWindow();
        EXPECT_EQ(find_child<QScrollBar>(w.get(), "Scr_Geschwindigkeit")->value(), c.position);
        EXPECT_EQ(shared().instrument.g_display_filter, c.filter);
        EXPECT_TRUE(programmed(w.get()).contains(QStringLiteral("w20=%1").arg(c.filter)));
    }
    // The bar sets the filter that programming writes.
    auto w = openWindow();
    // Position 6 gives 2 to the power 6, so the run writes 64 although the window opened with
    // another filter.
    find_child<QScrollBar>(w.get(), "Scr_Geschwindigkeit")->setValue(6);
    EXPECT_TRUE(programmed(w.get()).contains(QStringLiteral("w20=64")));
}

TEST_F(Linear5173, ProgrammingSendsTheWholeSequence) {
    // Limit-contact bits 8 and 10 and bit 14 belong to the instrument.
    sim.setWord(1, 0x4503);
    auto w = openWindow();
    click(w.get(), "Opt_Max");
    click(w.get(), "Opt_10P00");
    // Changing the decimals moves the point in the display text and leaves the input ends alone:
    // the same 200 to 1000 now reads 2.00 to 10.00.
    EXPECT_EQ(text(w.get(), "Txt_Bereichsanzeige"),
              QStringLiteral("0.20V bis 1.00V entspricht 2.00 bis 10.00"));
    const QStringList ops = programmed(w.get());

    // The second r1 is the readback of the flags word just written. The tables may follow only
    // when it matches.
    QStringList expected{unlock(), "r1", "T4 25858", "r1"}; // 0x6502
    // The arguments are the first value and the step of each table. Inputs run from 2000 in steps
    // of 250 and end after 32 steps at 10000; display values run from 200 in steps of 25 and end
    // at 1000.
    expected << tableWrites(2000, 250, 200, 25) << "w20=16"
             << "T7 0";
    EXPECT_EQ(ops, expected);
    EXPECT_EQ(sim.word(1), 0x6502);
    EXPECT_EQ(sim.word(94), 10000);
    // Word 111 is the middle point of the display table, 16 steps after word 95: 200 + 16 * 25 =
    // 600. It shows that the inner points are interpolated as well, not just the ends.
    EXPECT_EQ(sim.word(111), 600);
    EXPECT_EQ(text(w.get(), "Txt_Bereichsanzeige"), kDone);
    EXPECT_TRUE(boxes.shown().isEmpty());
    EXPECT_TRUE(find_child<QPushButton>(w.get(), "But_Programmieren")->isEnabled());
    EXPECT_TRUE(shared().instrument.g_poll_enabled);
}

// With the lower end at 0, an upper end up to 1.0 V takes the 1 V range and anything above it, up
// to 10.5 V, the 10 V range. The boundaries are inclusive: 1.0 writes flags 3 and input word
// 10000, while 1.01 writes 19 (0x13) and only 1010. Such a short stretch of the 10 V scale raises
// the accuracy notice, but the run still goes through to its T7.
TEST_F(Linear5173, TheInputEndChoosesTheVoltageRange) {
    const struct {
        const char* oe;
        const char* flagsWrite; // nullptr: refused
        qint32 lastInPoint;
        bool notice;
    } cases[] = {
        {"1.0", "T4 3", 10000, false},
        {"1.01", "T4 19", 1010, true},
        {"10.5", "T4 19", 10500, false},
        {"10.51", nullptr, 0, false},
    };
    auto w = openWindow();
    enter_text(w.get(), "Txt_WertUE", "0");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.oe);
        enter_text(w.get(), "Txt_WertOE", c.oe);
        // The boxes shown pile up until they are cleared, so without this the counts below would
        // include those of the previous row.
        boxes.clear();
        if (c.notice || !c.flagsWrite)
            boxes.answer(PromptAnswer::Ok);
        const QStringList ops = programmed(w.get());
        if (!c.flagsWrite) {
            // The refusal comes before the unlock, so the instrument gets no command at all and
            // keeps its old range.
            EXPECT_TRUE(ops.isEmpty());
            ASSERT_EQ(boxes.shown().size(), 1);
            EXPECT_EQ(boxes.shown().at(0).text,
                      QStringLiteral(
                          "Einer der Eingangswerte ist zu gross! Maximum 10.5V ist zulässig."));
            EXPECT_EQ(boxes.shown().at(0).title, QStringLiteral("Eingangsbereich nicht möglich!"));
            continue;
        }
        // Entries 0 and 1 are the unlock and the read of the flags word, which puts the flags
        // write at index 2.
        EXPECT_EQ(ops.at(2), QString::fromUtf8(c.flagsWrite));
        EXPECT_EQ(sim.word(94), c.lastInPoint);
        EXPECT_EQ(ops.last(), QStringLiteral("T7 0"));
        EXPECT_EQ(boxes.shown().size(), c.notice ? 1 : 0);
        if (c.notice) {
            EXPECT_EQ(boxes.shown().at(0).title,
                      QStringLiteral("Enger Bereich! --> reduzierte Genauigkeit"));
        }
    }
}

// Display values reach 100000 parts here while the table keeps its smaller numbers, so a run
// splits them: word 10 takes an offset and the table holds what is left. The steps build on each
// other in one window, so their order matters.
TEST_F(Linear5173, FiveDigitDisplay) {
    auto w = openWindow();
    click(w.get(), "Chk_5digit");
    EXPECT_TRUE(checked(w.get(), "Chk_5digit"));
    // Word 10 is the first limit's address for the limit dialog and carries the display offset in
    // this mode. With both uses on one word, the way to the dialog is closed while five digits are
    // on.
    EXPECT_FALSE(enabled(w.get(), "But_Grenzwerte"));
    EXPECT_TRUE(enabled(w.get(), "Opt_1P0000"));
    EXPECT_EQ(find_child<QRadioButton>(w.get(), "Opt_1P000")->text(), QStringLiteral("XX . XXX"));
    EXPECT_EQ(find_child<QRadioButton>(w.get(), "Opt_1000")->text(), QStringLiteral("XXXXX"));
    // Switching the number of digits moves the selection to Opt_1000 and sets both display ends to
    // 0, so the old four-digit values are not taken over at a wrong scale.
    EXPECT_TRUE(checked(w.get(), "Opt_1000"));
    EXPECT_FALSE(checked(w.get(), "Opt_1P000"));
    EXPECT_EQ(find_child<QLabel>(w.get(), "Lbl_Anzeige")->text(),
              QStringLiteral("(-20000 bis 100000 Teile möglich)"));
    EXPECT_EQ(text(w.get(), "Txt_WertUA"), QStringLiteral("0"));
    EXPECT_EQ(text(w.get(), "Txt_WertOA"), QStringLiteral("0"));

    // k = 25: the table holds 0 .. 10000, word 10 the offset.
    enter_text(w.get(), "Txt_WertUA", "25000");
    enter_text(w.get(), "Txt_WertOA", "35000");
    click(w.get(), "Opt_1P0000");
    EXPECT_EQ(text(w.get(), "Txt_Bereichsanzeige"),
              QStringLiteral("0.20V bis 1.00V entspricht 2.5000 bis 3.5000"));
    QStringList ops = programmed(w.get());
    EXPECT_EQ(ops.mid(0, 3), (QStringList{unlock(), "r1", "T4 4"}));
    EXPECT_EQ(ops.mid(ops.size() - 3), (QStringList{"w10=2500", "w20=16", "T7 0"}));
    EXPECT_EQ(sim.word(95), 0);
    EXPECT_EQ(sim.word(127), 10000);
    // The fields keep the values as entered. The shifted numbers exist only in what is sent to the
    // instrument.
    EXPECT_EQ(text(w.get(), "Txt_WertUA"), QStringLiteral("25000"));
    EXPECT_EQ(text(w.get(), "Txt_WertOA"), QStringLiteral("35000"));
    EXPECT_EQ(text(w.get(), "Txt_Bereichsanzeige"), kDone);

    // k = -2 for -1500.
    enter_text(w.get(), "Txt_WertUA", "-1500");
    enter_text(w.get(), "Txt_WertOA", "500");
    ops = programmed(w.get());
    EXPECT_EQ(ops.mid(ops.size() - 3), (QStringList{"w10=-200", "w20=16", "T7 0"}));
    EXPECT_EQ(sim.word(95), 500);
    EXPECT_EQ(sim.word(127), 2500);

    // A span of 12000 parts fits the table, one more is refused before "T8".
    enter_text(w.get(), "Txt_WertUA", "0");
    enter_text(w.get(), "Txt_WertOA", "12000");
    EXPECT_EQ(programmed(w.get()).last(), QStringLiteral("T7 0"));
    enter_text(w.get(), "Txt_WertOA", "12001");
    boxes.answer(PromptAnswer::Ok);
    EXPECT_TRUE(programmed(w.get()).isEmpty());
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown().at(0).text,
              QStringLiteral("Die Differenz zwischen 'Ausgang Maximum' und 'Ausgang Minimum' ist "
                             "grösser als 12000 Teile!"));
    EXPECT_EQ(boxes.shown().at(0).title, QStringLiteral("Differenz zu gross"));
    EXPECT_EQ(boxes.shown().at(0).icon, PromptIcon::Critical);
    // A refused run must leave the window usable, with the button enabled and polling on, just
    // like a finished one.
    EXPECT_TRUE(enabled(w.get(), "But_Programmieren"));
    EXPECT_TRUE(shared().instrument.g_poll_enabled);

    // Back to four digits.
    click(w.get(), "Chk_5digit");
    EXPECT_TRUE(enabled(w.get(), "But_Grenzwerte"));
    EXPECT_FALSE(enabled(w.get(), "Opt_1P0000"));
    EXPECT_EQ(find_child<QRadioButton>(w.get(), "Opt_1P000")->text(), QStringLiteral("X . XXX"));
    EXPECT_EQ(find_child<QLabel>(w.get(), "Lbl_Anzeige")->text(),
              QStringLiteral("(-2000 bis 10000 Teile möglich)"));
    enter_text(w.get(), "Txt_WertOA", "1000");
    // In four-digit mode word 10 belongs to the first limit. Clearing the offset with a zero here
    // would overwrite that limit in the instrument.
    EXPECT_FALSE(programmed(w.get()).contains(QStringLiteral("w10=0")));
}

// Display entries are cut to whole parts by rounding down, so 123.7 becomes 123 and -0.5 becomes
// -1. Input entries are rounded to two decimals, so 2.345 becomes 2.35. A number beyond the limits
// is replaced by the nearest one, with a box. The rows share one window, and the status line
// checked at the end is made of the last value each field received.
TEST_F(Linear5173, DisplayEntries) {
    auto w = openWindow();
    const struct {
        const char* field;
        const char* typed;
        const char* shown;
        const char* box; // nullptr: none
    } cases[] = {
        {"Txt_WertUA", "123.7", "123", nullptr},
        {"Txt_WertUA", "-0.5", "-1", nullptr},
        {"Txt_WertOA", "10001", "10000",
         "Der Wert Ausgang Maximum liegt ausserhalb des möglichen Bereiches, er wird angepasst"},
        {"Txt_WertUA", "-2001", "-2000",
         "Der Wert Ausgang Minimum liegt ausserhalb des möglichen Bereiches, er wird angepasst"},
        {"Txt_WertUE", "-0.3", "0.00",
         "Der Wert Eingang Minimum liegt ausserhalb des möglichen Bereiches, er wird angepasst"},
        {"Txt_WertOE", "2.345", "2.35", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        boxes.clear();
        if (c.box)
            boxes.answer(PromptAnswer::Ok);
        enter_text(w.get(), c.field, c.typed);
        EXPECT_EQ(text(w.get(), c.field), QString::fromUtf8(c.shown));
        ASSERT_EQ(boxes.shown().size(), c.box ? 1 : 0);
        if (c.box) {
            EXPECT_EQ(boxes.shown().at(0).text, QString::fromUtf8(c.box));
            EXPECT_EQ(boxes.shown().at(0).title, QStringLiteral("Wert wird angepasst"));
        }
    }
    EXPECT_EQ(text(w.get(), "Txt_Bereichsanzeige"),
              QStringLiteral("0.00V bis 2.35V entspricht -2.000 bis 10.000"));
}

TEST_F(Linear5173, AnInputEndLeftInvalidStopsProgrammingBeforeTheFirstFrame) {
    expect_an_invalid_input_end_stops_before_the_first_frame();
}

// The limits named in the box depend on the digit mode, and also on whether the five-digit box has
// been used: the text at opening differs from the one after switching to five digits and back.
TEST_F(Linear5173, TheInvalidDisplayEntryBoxFollowsTheDisplayMode) {
    auto w = openWindow();
    // The lambda returns the box text, and a GoogleTest ASSERT needs a function that returns void.
    // It therefore uses EXPECT with value(0), which gives a default entry when no box was shown,
    // where at(0) would fail on an empty list.
    const auto invalid = [&](const char* field) {
        boxes.clear();
        boxes.answer(PromptAnswer::Ok);
        enter_text(w.get(), field, "x");
        // The field shows 0 after the box but still counts as invalid, which is why the run
        // further down is stopped although the text now looks like a number.
        EXPECT_EQ(text(w.get(), field), QStringLiteral("0"));
        EXPECT_TRUE(text(w.get(), "Txt_Bereichsanzeige").isEmpty());
        EXPECT_EQ(boxes.shown().size(), 1);
        EXPECT_EQ(boxes.shown().value(0).title, QStringLiteral("Ungültige Eingabe"));
        EXPECT_EQ(boxes.shown().value(0).icon, PromptIcon::Critical);
        return boxes.shown().value(0).text;
    };
    EXPECT_EQ(invalid("Txt_WertUA"), QStringLiteral("Die Eingabe im Feld 'Ausgang Minimum' ist "
                                                    "ungültig, nur Zahlen zwischen -1999 und "
                                                    "10000 sind möglich"));
    // An unchecked field ends a run before anything is sent, with its box
    // again.
    boxes.answer(PromptAnswer::Ok);
    EXPECT_TRUE(programmed(w.get()).isEmpty());
    // One box is from the entry and one from the run. The list was not cleared in between, so both
    // texts can be compared.
    ASSERT_EQ(boxes.shown().size(), 2);
    EXPECT_EQ(boxes.shown().at(1).text, boxes.shown().at(0).text);

    click(w.get(), "Chk_5digit");
    EXPECT_EQ(invalid("Txt_WertOA"), QStringLiteral("Die Eingabe im Feld 'Ausgang Maximum' ist "
                                                    "ungültig, nur Zahlen zwischen -20'000 und "
                                                    "100'000 sind möglich"));
    boxes.clear();
    // A valid entry clears the invalid state without another box. In four-digit mode 99999 would
    // be above the limit of 10000.
    enter_text(w.get(), "Txt_WertOA", "99999");
    EXPECT_EQ(text(w.get(), "Txt_WertOA"), QStringLiteral("99999"));
    EXPECT_TRUE(boxes.shown().isEmpty());

    click(w.get(), "Chk_5digit");
    EXPECT_EQ(invalid("Txt_WertUA"), QStringLiteral("Die Eingabe im Feld 'Ausgang Minimum' ist "
                                                    "ungültig, nur Zahlen zwischen -2'000 und "
                                                    "10'000 sind möglich"));
    // The language is looked up when the box is raised, so the window that is already open
    // switches to English without being opened again.
    shared().options.g_language = 2;
    EXPECT_EQ(invalid("Txt_WertOA"),
              QStringLiteral("The entry within field 'output maximum' is invalid, only numbers "
                             "between -2'000 and 10'000 are possible"));
}

// Choosing another kind replaces all four ends with that kind's starting range, while the three
// decimals stay: 1000 parts still read 1.000.
TEST_F(Linear5173, KindOptions) {
    auto w = openWindow();
    click(w.get(), "Opt_mA");
    EXPECT_TRUE(checked(w.get(), "Opt_mA"));
    EXPECT_FALSE(checked(w.get(), "Opt_V"));
    EXPECT_EQ(text(w.get(), "Txt_WertUE"), QStringLiteral("4.00"));
    EXPECT_EQ(text(w.get(), "Txt_WertOE"), QStringLiteral("20.00"));
    EXPECT_EQ(text(w.get(), "Txt_WertUA"), QStringLiteral("0"));
    EXPECT_EQ(text(w.get(), "Txt_WertOA"), QStringLiteral("1000"));
    EXPECT_EQ(text(w.get(), "Txt_Bereichsanzeige"),
              QStringLiteral("4.00mA bis 20.00mA entspricht 0.000 bis 1.000"));
    // The same kind again keeps the values.
    enter_text(w.get(), "Txt_WertOE", "12");
    // A click on the kind already selected must not load the starting range again, or the 12 just
    // entered would be lost. The flags written are 0x20 for current plus 3 for three decimals.
    click(w.get(), "Opt_mA");
    EXPECT_EQ(text(w.get(), "Txt_WertOE"), QStringLiteral("12.00"));
    EXPECT_EQ(programmed(w.get()).at(2), QStringLiteral("T4 35")); // 0x23
}

// Enter is pressed while the new text is still in the field, so the entry has to be taken over
// before the run starts. Otherwise the old end of 1.00 V would be programmed, in the 1 V range.
TEST_F(Linear5173, EnterInAFieldProgramsWhatTheFieldShows) {
    auto w = openWindow();
    type_into(find_child<QLineEdit>(w.get(), "Txt_WertOE"), "5");
    sim.clearLog();
    QTest::keyClick(find_child<QLineEdit>(w.get(), "Txt_WertOE"), Qt::Key_Return);
    EXPECT_EQ(text(w.get(), "Txt_WertOE"), QStringLiteral("5.00"));
    const QStringList ops = log();
    ASSERT_GE(ops.size(), 3);
    EXPECT_EQ(ops.at(2), QStringLiteral("T4 19")) << "the 10 V range of 0.2 .. 5 V";
    // In the 10 V range an input word counts 1000 per volt, so 5 V ends the table at 5000.
    EXPECT_EQ(sim.word(94), 5000);
    EXPECT_EQ(ops.last(), QStringLiteral("T7 0"));
}

// The window can display these two states but has no table to send for them, so a run is turned
// down with a box and the instrument's flags word stays as it is.
TEST_F(Linear5173, TemperatureAndFrequencyRangesAreNotProgrammedHere) {
    const QString refused = QStringLiteral(
        "Das Gerät hat einen Temperatur- oder Frequenzbereich, den dieses Fenster nicht "
        "programmiert. Wählen Sie einen Spannungs- oder Strombereich.");
    sim.setWord(1, 0x0040);
    auto w = openWindow();
    // Refused before anything is sent, with the reason.
    boxes.answer(PromptAnswer::Ok);
    EXPECT_TRUE(programmed(w.get()).isEmpty());
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown().at(0).text, refused);
    EXPECT_EQ(boxes.shown().at(0).title, QStringLiteral("Bereich nicht programmierbar"));
    // A click on a kind leaves the temperature state with the kind's range.
    click(w.get(), "Opt_V");
    // The starting range for voltage comes from the kind, not from the instrument. The display
    // text has no decimals because Opt_1000 is still selected from the temperature state.
    EXPECT_EQ(text(w.get(), "Txt_WertUE"), QStringLiteral("0.00"));
    EXPECT_EQ(text(w.get(), "Txt_WertOE"), QStringLiteral("10.00"));
    EXPECT_TRUE(enabled(w.get(), "Opt_1P000"));
    EXPECT_EQ(text(w.get(), "Txt_Bereichsanzeige"),
              QStringLiteral("0.00V bis 10.00V entspricht 0 bis 1000"));

    // A frequency range likewise.
    sim.setWord(1, 0x0080);
    auto f = openWindow();
    boxes.clear();
    boxes.answer(PromptAnswer::Ok);
    EXPECT_TRUE(programmed(f.get()).isEmpty());
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown().at(0).text, refused);
    EXPECT_EQ(sim.word(1), 0x0080);
}

TEST_F(Linear5173, AFlagsWordThatDoesNotReadBackEndsTheRun) {
    flagsTaken = false;
    auto w = openWindow();
    // The changed decimals make the run write 2. A word that stays at its old value can then not
    // pass the readback, which it might if the settings were sent unchanged.
    click(w.get(), "Opt_10P00");
    boxes.answer(PromptAnswer::Ok);
    // The log stops at the readback: no table, no filter and no T7. The run ends at the first
    // mismatch instead of sending points for a range the instrument has not accepted.
    EXPECT_EQ(programmed(w.get()), (QStringList{unlock(), "r1", "T4 2", "r1"}));
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown().at(0).text,
              QStringLiteral(
                  "Uebertragung fehlgeschlagen, drücken Sie den Knopf 'Programmieren' erneut\n\n"
                  "Das Gerät kann bereits einen Teil der neuen Werte enthalten."));
    EXPECT_EQ(boxes.shown().at(0).title, kFailed);
    EXPECT_EQ(boxes.shown().at(0).icon, PromptIcon::Critical);
    EXPECT_EQ(text(w.get(), "Txt_Bereichsanzeige"), kFailed);
    EXPECT_TRUE(enabled(w.get(), "But_Programmieren"));
    EXPECT_TRUE(shared().instrument.g_poll_enabled);
}

TEST_F(Linear5173, AFailedTablePointEndsTheRunWithoutT7) {
    auto w = openWindow();
    // Point 10's display word reads back wrong.
    sim.onCommand(QStringLiteral("T2"), [this](const SimFrame&) -> std::optional<SimReply> {
        if (sim.selectedAddress() == 105)
            return SimReply::data(-7, "T2");
        return std::nullopt;
    });
    boxes.answer(PromptAnswer::Ok);
    const QStringList ops = programmed(w.get());
    EXPECT_EQ(ops.last(), QStringLiteral("r105"));
    EXPECT_FALSE(ops.contains(QStringLiteral("T7 0")));
    // The filter is written after the tables, so a failed point means that it is not sent either.
    EXPECT_FALSE(ops.contains(QStringLiteral("w20=16")));
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown().at(0).title, kFailed);
    EXPECT_EQ(text(w.get(), "Txt_Bereichsanzeige"), kFailed);
}

TEST_F(Linear5173, AFailedReadOfTheFlagsWordIsToldAndTheRunGoesOnWithItsCopy) {
    sim.setWord(1, 0x0503);
    auto w = openWindow();
    // The instrument stops answering right after the unlock, for one read.
    sim.onCommand(QStringLiteral("T8"), [this](const SimFrame&) -> std::optional<SimReply> {
        sim.injectFault(SimInstrument::Fault::NoAnswer, Link::kAttempts);
        return std::nullopt;
    });
    boxes.answer(PromptAnswer::Cancel); // the link's offer of demo mode: stay online
    boxes.answer(PromptAnswer::Ok);     // the read failed
    // The instrument's word is now different from the one read at opening, which shows where the
    // run gets its bits: 0x0503 can only come from the copy, as a fresh read would have given 0.
    sim.setWord(1, 0);
    const QStringList ops = programmed(w.get());
    ASSERT_EQ(boxes.shown().size(), 2);
    EXPECT_EQ(boxes.shown().at(1).title, QStringLiteral("Fehler Kommunikation"));
    EXPECT_EQ(boxes.shown().at(1).text, QStringLiteral("Fehler Timeout Kommunikation"));
    EXPECT_TRUE(ops.contains(QStringLiteral("T4 1283"))) << "0x0503 as read at opening";
    EXPECT_EQ(ops.last(), QStringLiteral("T7 0"));
}

// One failed read must not stop the others. The field concerned shows zero, while the fields with
// good reads keep the instrument's values.
TEST_F(Linear5173, AFailedReadAtOpeningLeavesItsValueAndTheWindowGoesOn) {
    const struct {
        const char* what;
        int word;
        SimReply reply;
        const char* field; // and what it shows
        const char* shows;
    } cases[] = {
        {"input end missing", 94, SimReply::none(), "Txt_WertOE", "0.00"},
        {"display start garbled", 95, garbled_data(200), "Txt_WertUA", "0"},
    };
    // A short wait for the reply keeps the test quick, because a missing answer has to run through
    // the link's attempts before it counts as failed.
    link().timing().reply_ms = 2;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        answer_words(sim, QStringLiteral("T2"), {c.word}, c.reply);
        boxes.clear();
        boxes.answer(PromptAnswer::Cancel); // the link's offer of demo mode: stay online
        auto w = openWindow();
        never_answer(sim, QStringLiteral("T2"), {});
        EXPECT_EQ(boxes.shown().size(), 1) << "the link's box only";
        EXPECT_EQ(text(w.get(), c.field), QString::fromUtf8(c.shows));
        // The reads after it and the unlock went on.
        EXPECT_EQ(log().mid(log().size() - 2), (QStringList{"r127", unlock()}));
        EXPECT_EQ(text(w.get(), "Txt_WertUE"), QStringLiteral("0.20"));
        EXPECT_TRUE(shared().instrument.g_poll_enabled);
    }

    // A failed filter read keeps the filter as it was and the bar where it
    // was designed.
    answer_words(sim, QStringLiteral("T2"), {20}, SimReply::none());
    boxes.clear();
    boxes.answer(PromptAnswer::Cancel);
    // 32 is neither the fallback of 8 nor the instrument's 16, so finding it again proves that the
    // failed read did not write to the shared filter. The bar and the filter disagree here: 32
    // would be position 5, and the bar stays at 3.
    shared().instrument.g_display_filter = 32;
    auto w = openWindow();
    never_answer(sim, QStringLiteral("T2"), {});
    EXPECT_EQ(shared().instrument.g_display_filter, 32);
    EXPECT_EQ(find_child<QScrollBar>(w.get(), "Scr_Geschwindigkeit")->value(), 3);
}

TEST_F(Linear5173, AFailureAfterTheTablesIsToldInTheStatusLine) {
    const struct {
        const char* what;
        const char* command;
        int word; // selected when it fails; -1 for any
        const char* lastSent;
    } cases[] = {
        {"the filter write", "T1", 20, "w20=16"},
        {"the closing T7", "T7", -1, "T7 0"},
    };
    link().timing().reply_ms = 2;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto w = openWindow();
        // The fault is installed after opening, so that only the run meets it. The filter row
        // limits it to word 20, because T1 also writes the table words and they have to get
        // through.
        if (c.word >= 0)
            never_answer(sim, QString::fromUtf8(c.command), {c.word});
        else
            sim.onCommand(QString::fromUtf8(c.command),
                          [](const SimFrame&) { return SimReply::none(); });
        boxes.clear();
        boxes.answer(PromptAnswer::Cancel); // the link's offer of demo mode: stay online
        boxes.answer(PromptAnswer::Ok);     // the failure
        const QStringList ops = programmed(w.get());
        // Takes the handler out again so that the fault of this row does not reach the next one.
        sim.onCommand(QString::fromUtf8(c.command), {});
        EXPECT_EQ(ops.last(), QString::fromUtf8(c.lastSent));
        EXPECT_TRUE(ops.contains(QStringLiteral("w127=1000"))) << "the tables went out";
        ASSERT_EQ(boxes.shown().size(), 2);
        EXPECT_EQ(boxes.shown()[1].title, QStringLiteral("Fehler Kommunikation"));
        EXPECT_TRUE(
            boxes.shown()[1].text.startsWith(QStringLiteral("Fehler Timeout Kommunikation")))
            << boxes.shown()[1].text.toStdString();
        EXPECT_EQ(text(w.get(), "Txt_Bereichsanzeige"), kFailed);
        EXPECT_TRUE(enabled(w.get(), "But_Programmieren"));
        EXPECT_TRUE(shared().instrument.g_poll_enabled);
    }
}

// The value is a whole number and the decimals only place the point: 1234 with 1 reads 123.4.
// There is no zero before the point, the sign stays in front (-5 with 1 reads -.5), and gaps after
// the point are filled, so 5 with 2 reads .05. With four decimals the field stays empty.
TEST_F(Linear5173, PollShowsTheMeasuredValue) {
    auto w = openWindow();
    const struct {
        qint32 value, decimals;
        const char* shown;
    } cases[] = {{1234, 0, "1234"}, {1234, 1, "123.4"}, {5, 1, ".5"},         {-5, 1, "-.5"},
                 {5, 2, ".05"},     {1234, 3, "1.234"}, {-1234, 2, "-12.34"}, {1234, 4, ""}};
    for (const auto& c : cases) {
        measured = c.value;
        decimals = c.decimals;
        sim.clearLog();
        ASSERT_TRUE(poller(w.get())->poll_now());
        EXPECT_EQ(sim.commands(), (QStringList{"T9 0000", "TA 0000"}));
        EXPECT_EQ(text(w.get(), "Txt_Messwert"), QString::fromUtf8(c.shown));
    }
}

// Both bounds are inclusive: 0x106 and 0x999 poll, 0x105 and 0x1000 do not. poll_now still returns
// true without polling, because it has done its work by writing the version text.
TEST_F(Linear5173, FirmwareBefore106ShowsItsVersionInsteadOfPolling) {
    const struct {
        qint32 firmware;
        bool polls;
    } cases[] = {{0x105, false}, {0x106, true}, {0x999, true}, {0x1000, false}};
    for (const auto& c : cases) {
        sim.setWord(22, c.firmware);
        auto w = openWindow();
        sim.clearLog();
        ASSERT_TRUE(poller(w.get())->poll_now());
        EXPECT_EQ(sim.frames().isEmpty(), !c.polls) << c.firmware;
        if (!c.polls) {
            EXPECT_EQ(text(w.get(), "Txt_Messwert"), QStringLiteral("Ab Ver. 1.06"));
        }
    }
    // Word 22 still holds 0x1000 from the last row, so this window also shows the text instead of
    // a measured value.
    shared().options.g_language = 2;
    auto w = openWindow();
    ASSERT_TRUE(poller(w.get())->poll_now());
    EXPECT_EQ(text(w.get(), "Txt_Messwert"), QStringLiteral("Hence Ver. 1.06"));
}

// The poll is attempted while the run is sending a T1. Its T9 must not get in between, because the
// run selects a word and then works on it over several commands.
TEST_F(Linear5173, NoPollDuringAProgrammingRun) {
    auto w = openWindow();
    const PollDuringRun r = pollDuringRun(w.get(), "T1");
    EXPECT_TRUE(r.tried);
    EXPECT_FALSE(r.pollingOn);
    EXPECT_FALSE(r.ran);
    EXPECT_FALSE(r.log.contains(QStringLiteral("T9 0")));
    EXPECT_TRUE(poller(w.get())->poll_now()) << "polling again after the run";
}

TEST_F(Linear5173, OfflineTheWindowNamesNoRangeOrFirmwareOfTheInstrument) {
    // Without a port every read gives 0; in demo mode the demo values. Either
    // way the fields start from the same range to edit, the status line does
    // not call it the instrument's, the poll judges no firmware, and
    // programming ends with the demo text.
    for (const bool noPort : {false, true}) {
        // The first pass is demo mode with a port, the second has no port and demo mode off, so
        // each flag is tested by itself.
        SCOPED_TRACE(noPort ? "no port" : "demo mode");
        shared().link.g_demo_mode = !noPort;
        shared().link.g_no_port = noPort;
        boxes.clear();
        auto w = openWindow();
        EXPECT_TRUE(sim.frames().isEmpty());
        EXPECT_EQ(text(w.get(), "Txt_WertUE"), QStringLiteral("0.00"));
        EXPECT_EQ(text(w.get(), "Txt_WertOE"), QStringLiteral("1.00"));
        EXPECT_EQ(text(w.get(), "Txt_WertUA"), QStringLiteral("0"));
        EXPECT_EQ(text(w.get(), "Txt_WertOA"), QStringLiteral("10000"));
        EXPECT_TRUE(checked(w.get(), "Opt_V"));
        EXPECT_TRUE(checked(w.get(), "Opt_1000"));
        EXPECT_TRUE(checked(w.get(), "Opt_Ist"));
        EXPECT_EQ(text(w.get(), "Txt_Bereichsanzeige"), QStringLiteral("Demo"));
        EXPECT_EQ(find_child<QScrollBar>(w.get(), "Scr_Geschwindigkeit")->value(), 3);
        EXPECT_EQ(shared().instrument.g_display_filter, 8);
        ASSERT_TRUE(poller(w.get())->poll_now());
        EXPECT_EQ(text(w.get(), "Txt_Messwert"), QStringLiteral("Demo"));
        // The returned log is not needed: the point is that the simulator received no frame and
        // that the status line ends with the demo text, without a box.
        programmed(w.get());
        EXPECT_TRUE(sim.frames().isEmpty());
        EXPECT_EQ(text(w.get(), "Txt_Bereichsanzeige"), kDemoDone);
        EXPECT_TRUE(boxes.shown().isEmpty());
    }
}

TEST_F(Linear5173, TheLimitDialogGetsItsContext) {
    stub_window(QStringLiteral("Frm_Grenzwerte"));
    LimitDialogContext seen;
    bool pollingOff = false;
    // The context is copied at the moment the dialog appears, because polling is off only while it
    // is open and is on again once the click returns.
    host.onShow(QStringLiteral("Frm_Grenzwerte"), [&](QDialog*) {
        seen = shared().limits;
        pollingOff = !shared().instrument.g_poll_enabled;
    });
    const struct {
        qint32 lower, upper;
        qint32 limit1, limit2; // as offered
    } cases[] = {{0, 10000, 10000, 0}, {10000, 0, 10000, 10000}};
    sim.setWord(10, 12000);
    sim.setWord(11, -500);
    sim.setWord(12, 0);
    sim.setWord(13, 7000);
    auto w = openWindow();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lower);
        // The words change after the window has opened, so the expected values can only be right
        // if the click reads them again.
        sim.setWord(95, c.lower);
        sim.setWord(127, c.upper);
        sim.setWord(1, 0x0302);
        // The context is shared between windows. Without overwriting these fields, the dialog
        // would open with the lock and device type of another instrument.
        shared().limits.g_hysteresis_locked = true; // left by another window
        shared().limits.g_device_type = 0x6281;
        sim.clearLog();
        boxes.clear();
        boxes.answer(PromptAnswer::Yes);
        click(w.get(), "But_Grenzwerte");
        EXPECT_EQ(log(), (QStringList{"r95", "r127", "r1", "r10", "r11", "r12", "r13"}));
        EXPECT_EQ(host.opened().last(), QStringLiteral("Frm_Grenzwerte"));
        EXPECT_EQ(ownerOf(QStringLiteral("Frm_Grenzwerte")), QStringLiteral("Frm_5173Linear"));
        EXPECT_TRUE(pollingOff);
        EXPECT_TRUE(shared().instrument.g_poll_enabled);
        EXPECT_EQ(seen.g_device_type, 5173);
        EXPECT_EQ(seen.g_limit_lower, c.lower);
        EXPECT_EQ(seen.g_limit_upper, c.upper);
        EXPECT_EQ(seen.g_limit1, c.limit1);
        EXPECT_EQ(seen.g_limit2, c.limit2);
        // The hysteresis values are brought into range too: 0 is raised to 1 and 7000 is lowered
        // to 6000.
        EXPECT_EQ(seen.g_limit_hyst1, 1);
        EXPECT_EQ(seen.g_limit_hyst2, 6000);
        EXPECT_FALSE(seen.g_hysteresis_locked);
        EXPECT_EQ(seen.g_limit_addr_flags, 1);
        EXPECT_EQ(seen.g_limit_addr1, 10);
        EXPECT_EQ(seen.g_limit_addr2, 11);
        EXPECT_EQ(seen.g_limit_addr_hyst1, 12);
        EXPECT_EQ(seen.g_limit_addr_hyst2, 13);
        EXPECT_EQ(seen.g_contact_response_time_addr, 24);
        EXPECT_EQ(seen.g_contact_response_time, 8);
        EXPECT_EQ(shared().instrument.g_config_word, 0x0302);
        ASSERT_EQ(boxes.shown().size(), 1);
        EXPECT_EQ(boxes.shown().at(0).title, QStringLiteral("Bereich programmiert ?"));
        EXPECT_EQ(boxes.shown().at(0).buttons, PromptButtons::YesNo);
    }
    // No: no dialog.
    boxes.answer(PromptAnswer::No);
    click(w.get(), "But_Grenzwerte");
    // The two openings are those of the loop above, so the refused question has added none.
    EXPECT_EQ(host.opened().size(), 2);
    // Equal display ends: no range yet, no dialog.
    sim.setWord(95, 500);
    sim.setWord(127, 500);
    boxes.clear();
    boxes.answer(PromptAnswer::Ok);
    click(w.get(), "But_Grenzwerte");
    EXPECT_EQ(host.opened().size(), 2);
    // A single box means that the check for equal ends comes before the question whether the range
    // is programmed.
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown().at(0).title, QStringLiteral("Messbereich ungültig !"));
    EXPECT_TRUE(shared().instrument.g_poll_enabled);
}

// The button and the menu entry must do the same: send the closing T7, hide the window and switch
// polling off. The second pass opens a new window, since the first one has already ended its
// session.
TEST_F(Linear5173, ExitEndsTheChangeSession) {
    for (const bool byMenu : {false, true}) {
        auto w = openWindow();
        sim.clearLog();
        if (byMenu)
            trigger(w.get(), "Mnu_beenden");
        else
            click(w.get(), "But_Beenden");
        EXPECT_EQ(sim.commands(), QStringList{"T7 0000"});
        EXPECT_FALSE(w->isVisible());
        EXPECT_FALSE(shared().instrument.g_poll_enabled);
    }
}

} // namespace
