/*
 * Checks how a span of display values is assigned to a current or voltage output, first through
 * the plain scaling functions, then through the 16-bit and 32-bit dialogs run against a simulated
 * instrument. At load a dialog takes the display table and its chosen ends from the simulator's
 * words, and the output limits and values from the shared context, so a test sets both before it
 * opens the window. Edited fields are checked and rounded on entry, and the program button then
 * writes the values to the simulator. Answers to expected boxes are queued before the action that
 * raises them.
 */
#include "common/config.h"
#include "common/numbers.h"
#include "common/shared.h"
#include "common/texts.h"
#include "dialogs/frm_signalausgang.h"
#include "dialogs/frm_signalausgang32.h"
#include "dialogs/output_scaling.h"
#include "support/logged_frame.h"
#include "support/window_fixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

// --- The rules without widgets ------------------------------------------------

TEST(OutputScaling, AFallingTableCoversTheSameSpan) {
    // The span is sorted whichever way the table runs, so later range checks can rely on low being
    // the smaller end.
    const DisplaySpan rising = display_span(-1999, 9999);
    const DisplaySpan falling = display_span(9999, -1999);
    EXPECT_EQ(rising.low, -1999);
    EXPECT_EQ(rising.high, 9999);
    EXPECT_EQ(falling.low, rising.low);
    EXPECT_EQ(falling.high, rising.high);
}

TEST(OutputScaling, EndsOutsideTheSpanOpenAtItsEnds) {
    // A start outside the span becomes its low end and an end outside becomes its high end,
    // whichever side was crossed: the end -5 lies below 0 yet turns into 10000. Ends inside are
    // kept even when they fall, as 10000 to 0 does.
    const DisplaySpan span{0, 10000};
    struct Case {
        qint64 start, end, wantStart, wantEnd;
    };
    for (const Case& c : {Case{12000, 5000, 0, 5000}, Case{-1, 10001, 0, 10000},
                          Case{300, -5, 300, 10000}, Case{10000, 0, 10000, 0}}) {
        const DisplayEnds e = display_ends_within(span, c.start, c.end);
        EXPECT_EQ(e.start, c.wantStart) << c.start;
        EXPECT_EQ(e.end, c.wantEnd) << c.end;
    }
    // The second argument is the replacement for a value outside 0 to 20, not a limit: 25 with 0
    // gives 0, while 21 with 20 gives 20. The bound 20 itself still counts as inside.
    EXPECT_EQ(output_within(25, 0), 0);
    EXPECT_EQ(output_within(-1, 0), 0);
    EXPECT_EQ(output_within(21, 20), 20);
    EXPECT_EQ(output_within(20, 0), 20);
    EXPECT_EQ(output_within(4.5, 0), 4.5);
}

// One display end from -19.99 to 99.99 with two decimals; the other end at 15.00.
SpanEndRule endRule(qint64 other, qint64 previous) {
    NumberRule r;
    r.low = -19.99;
    r.high = 99.99;
    // Both corrections lead to the upper end, so -20, which is too low, also becomes 99.99 and not
    // -19.99.
    r.below = r.above = 99.99;
    r.decimals = 2;
    r.aboveText = r.belowText = QStringLiteral("out");
    SpanEndRule rule;
    rule.ranges = {r};
    rule.decimals = 2;
    rule.fallback = 99.99;
    // Both ends are counted in parts of the last decimal, so 1500 stands for 15.00 here.
    rule.other = other;
    rule.previous = previous;
    return rule;
}

TEST(OutputScaling, SpanEndCheck) {
    // The outcome tells how the typed text fared against the range, and equal tells whether the
    // result met the other end. They are independent: 150 against 9999 is Above, is corrected to
    // 9999, meets the other end and so returns the previous 5000 with equal set.
    struct Case {
        const char* typed;
        qint64 other;
        qint64 parts;
        bool equal;
        NumberCheck::Outcome outcome;
    };
    using O = NumberCheck::Outcome;
    const Case cases[] = {
        {"12.345", 1500, 1235, false, O::Accepted}, // shown and written as 12.35
        {"abc", 1500, 9999, false, O::Accepted},    // the fallback, silently
        {"15", 1500, 5000, true, O::Accepted},      // equal: the previous value
        {"15.001", 1500, 5000, true, O::Accepted},  // equal once shown with two decimals
        {"150", 1500, 9999, false, O::Above},
        {"-20", 1500, 9999, false, O::Below},
        // A correction that would meet the other end is refused as well.
        {"150", 9999, 5000, true, O::Above},
        {"abc", 9999, 5000, true, O::Accepted},
    };
    for (const Case& c : cases) {
        const SpanEndCheck r = check_span_end(QString::fromLatin1(c.typed), endRule(c.other, 5000));
        EXPECT_EQ(r.parts, c.parts) << c.typed;
        // The text is always the formatted form of the parts, so the field cannot show more digits
        // than are written.
        EXPECT_EQ(r.text, format_parts(c.parts, 2)) << c.typed;
        EXPECT_EQ(r.equal, c.equal) << c.typed;
        // The rule holds one range, hence one step; the assertion stops the test before at(0)
        // could read an empty list.
        ASSERT_EQ(r.steps.size(), 1);
        EXPECT_EQ(r.steps.at(0).outcome, c.outcome) << c.typed;
    }
}

// --- The dialogs ----------------------------------------------------------------

struct Instrument {
    // These go to words 1, 95, 127, 19 and 20 in that order. The last four are whole numbers
    // without a decimal point; the low digits of flags place it, so 2 shows 1500 as 15.00 and 1
    // shows 10000 as 1000.0.
    qint32 flags, first, last, start, end;
};

class OutputDialog : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        link().timing().reply_ms = 2; // a lost reply costs little
        assign_shared_texts(1);
        // As every opener fills the context.
        OutputDialogContext& o = shared().output;
        // Kind 0 offers current only, 1 voltage only and 2 both.
        o.g_output_kind = 0;
        o.g_output_ma_min = 0.0;
        o.g_output_ma_max = 20.0;
        o.g_output_v_min = 0.0;
        o.g_output_v_max = 0.0;
        o.g_output_min = 4.0;
        o.g_output_max = 20.0;
        // The filter is written back as the last value when programming, where it appears as 0008
        // at word 27. Polling starts switched off so that a test can see the exit button switch it
        // on.
        shared().instrument.g_display_filter = 8;
        shared().instrument.g_poll_enabled = false;
        // The default has two decimals, a table from -19.99 to 99.99 and chosen ends of -19.99 and
        // 15.00; tests that need something else call setInstrument again before opening.
        setInstrument({2, -1999, 9999, -1999, 1500});
    }

    // Call this before the dialog opens, since the words are read at load. The flags stay a 16-bit
    // word even for a wide instrument, because both dialogs read them with T2.
    void setInstrument(const Instrument& i, bool wide = false) {
        sim.setWord(1, i.flags);
        const std::pair<int, qint32> words[] = {
            {95, i.first}, {127, i.last}, {19, i.start}, {20, i.end}};
        for (const auto& [address, value] : words)
            wide ? sim.setLongWord(address, value) : sim.setWord(address, value);
    }

    // The log is emptied after loading, so the commands a test sees afterwards come from its own
    // actions.
    template <class W = Frm_Signalausgang> std::unique_ptr<W> openDialog() {
        auto w = open<W>();
        sim.clearLog();
        return w;
    }

    static QString text(QWidget* w, const char* name) {
        return find_child<QLineEdit>(w, QString::fromLatin1(name))->text();
    }
    static QString label(QWidget* w, const char* name) {
        return find_child<QLabel>(w, QString::fromLatin1(name))->text();
    }
    QStringList boxTitles() const {
        QStringList t;
        for (const ShownBox& b : boxes.shown())
            t << b.title;
        return t;
    }
};

class OutputDialogWidth : public OutputDialog, public ::testing::WithParamInterface<bool> {};

TEST_P(OutputDialogWidth, ShowsTheInstrumentsValuesAndProgramsThemBackInOrder) {
    const bool wide = GetParam();
    // The high byte of the flags is set to show that it reaches g_config_word unchanged and does
    // not disturb the two decimals.
    setInstrument({0x0102, -1999, 9999, -1999, 1500}, wide);
    // The windows are opened without openDialog because the commands sent while loading are
    // checked here, and openDialog would clear them.
    std::unique_ptr<QDialog> w;
    if (wide)
        w = open<Frm_Signalausgang32>();
    else
        w = open<Frm_Signalausgang>();
    EXPECT_EQ(w->objectName(), wide ? "Frm_Signalausgang32" : "Frm_Signalausgang");
    EXPECT_EQ(w->windowTitle(), "Einstellen des Ausgangssignals");
    const QString read = wide ? "T4 0000" : "T2 0000";
    // T0 selects an address in hexadecimal and the next command acts on it: 5F is word 95, 7F is
    // 127, 13 is 19 and 14 is 20. Only the four display values switch from T2 to T4 on the wide
    // instrument.
    EXPECT_EQ(sim.commands(), (QStringList{"T0 0001", "T2 0000", "T0 005F", read, "T0 007F", read,
                                           "T0 0013", read, "T0 0014", read}));
    EXPECT_EQ(shared().instrument.g_config_word, 0x0102);

    EXPECT_EQ(label(w.get(), "Lbl_Info2"), "-19.99");
    EXPECT_EQ(label(w.get(), "Lbl_Info4"), "bis");
    EXPECT_EQ(label(w.get(), "Lbl_Info3"), "99.99");
    EXPECT_EQ(text(w.get(), "Txt_UAnzeige"), "-19.99");
    EXPECT_EQ(text(w.get(), "Txt_OAnzeige"), "15.00");
    EXPECT_EQ(text(w.get(), "Txt_USignal"), "4.00");
    EXPECT_EQ(text(w.get(), "Txt_OSignal"), "20.00");
    EXPECT_FALSE(find_child<QRadioButton>(w.get(), "Opt_V")->isEnabled());
    EXPECT_TRUE(find_child<QRadioButton>(w.get(), "Opt_mA")->isEnabled());

    sim.clearLog();
    boxes.answer(PromptAnswer::Ok);
    click(w.get(), "But_programmieren");
    const QString put = wide ? "T3 " : "T1 ";
    // The unlock comes before the first write and T7 after the last. Outputs go out in hundredths,
    // so 4.00 mA is 400 or 0190, and -1999 goes out in two's complement as F831. The filter uses
    // the 16-bit T1 in both widths.
    EXPECT_EQ(sim.commands(),
              (QStringList{logged_unlock(), "T0 0015", put + (wide ? "00000190" : "0190"),
                           "T0 0016", put + (wide ? "000007D0" : "07D0"), "T0 0013",
                           put + (wide ? "FFFFF831" : "F831"), "T0 0014",
                           put + (wide ? "000005DC" : "05DC"), "T0 001B", "T1 0008", "T7 0000"}));
    EXPECT_EQ(sim.word(19), -1999);
    EXPECT_EQ(sim.word(20), 1500);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown().at(0).text, "Ausgang programmiert");
    EXPECT_EQ(boxes.shown().at(0).title, "Ausgang programmiert");
    EXPECT_EQ(boxes.shown().at(0).icon, PromptIcon::Information);
    EXPECT_TRUE(w->isVisible()) << "the dialog may program again";
}

// The suite runs once per width, and the generator turns the bool into a readable test name.
INSTANTIATE_TEST_SUITE_P(SixteenAndThirtyTwoBit, OutputDialogWidth, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "Wide" : "Narrow");
                         });

TEST_F(OutputDialog, TheFieldsShowWhatIsWritten) {
    // The minimum must not stay at its usual 4.0, or the maximum of 4 entered below would equal it
    // and be refused.
    shared().output.g_output_min = 0.0;
    auto w = openDialog();
    enter_text(w.get(), "Txt_UAnzeige", "12.345");
    EXPECT_EQ(text(w.get(), "Txt_UAnzeige"), "12.35");
    // A falling output is accepted: minimum 20 mA, maximum 4 mA.
    enter_text(w.get(), "Txt_OSignal", "4");
    // The minimum may become 20 only after the maximum has left 20.00; in the other order the two
    // would be equal and the old value would stay.
    enter_text(w.get(), "Txt_USignal", "20");
    EXPECT_EQ(text(w.get(), "Txt_USignal"), "20.00");
    EXPECT_EQ(text(w.get(), "Txt_OSignal"), "4.00");
    EXPECT_EQ(shared().output.g_output_min, 20.0);
    EXPECT_EQ(shared().output.g_output_max, 4.0);
    EXPECT_TRUE(boxes.shown().isEmpty());

    boxes.answer(PromptAnswer::Ok);
    click(w.get(), "But_programmieren");
    // Words 21 and 22 take the minimum and the maximum in hundredths, without being sorted.
    EXPECT_EQ(sim.word(21), 2000);
    EXPECT_EQ(sim.word(22), 400);
    // The rounded 12.35 is written, not the typed 12.345.
    EXPECT_EQ(sim.word(19), 1235);
    EXPECT_EQ(sim.word(20), 1500);
}

TEST_F(OutputDialog, DisplayFieldChecks) {
    // The same sentence serves both fields, and it names the maximum first even when the minimum
    // was edited.
    const QString equal = "Der Wert im Feld 'Anzeigewert Maximum' ist gleich dem Wert im Feld "
                          "'Anzeigewert Minimum', Wert bleibt unverändert";
    const QString endOut = "Der Wert im Feld 'Anzeigewert Maximum' liegt ausserhalb des "
                           "möglichen Bereiches, er wird angepasst";
    const QString startOut = "Der Wert im Feld 'Anzeigewert Minimum' liegt ausserhalb des "
                             "möglichen Bereiches, er wird angepasst";
    // An empty box text means that the entry is handled silently. Out of range or not a number,
    // the maximum goes to 99.99 and the minimum to -19.99, but only the out-of-range entry raises
    // a box. An entry equal to the other end restores the value from before.
    struct Case {
        const char* field;
        const char* typed;
        const char* shown;
        QString box;
    };
    // Each case starts from start -19.99 and end 15.00 in -19.99 .. 99.99.
    const Case cases[] = {
        {"Txt_OAnzeige", "abc", "99.99", {}},        {"Txt_OAnzeige", "-19.99", "15.00", equal},
        {"Txt_OAnzeige", "150", "99.99", endOut},    {"Txt_OAnzeige", "-20", "99.99", endOut},
        {"Txt_OAnzeige", "-19", "-19.00", {}},       {"Txt_UAnzeige", "-30", "-19.99", startOut},
        {"Txt_UAnzeige", "100", "-19.99", startOut}, {"Txt_UAnzeige", "15", "-19.99", equal},
        {"Txt_UAnzeige", "abc", "-19.99", {}},       {"Txt_UAnzeige", "99.99", "99.99", {}},
    };
    for (const Case& c : cases) {
        // Boxes from the previous case would otherwise spoil the exact comparison of texts and the
        // look at the first box.
        boxes.clear();
        // Nothing is programmed in this loop, so each new dialog loads the same starting ends from
        // the simulator.
        auto w = openDialog();
        if (!c.box.isEmpty())
            boxes.answer(PromptAnswer::Ok);
        enter_text(w.get(), c.field, c.typed);
        EXPECT_EQ(text(w.get(), c.field), c.shown) << c.field << " " << c.typed;
        if (c.box.isEmpty()) {
            EXPECT_TRUE(boxes.shown().isEmpty()) << c.field << " " << c.typed;
        } else {
            ASSERT_EQ(boxes.texts(), QStringList{c.box}) << c.field << " " << c.typed;
            EXPECT_EQ(boxes.shown().at(0).title, "Wert wird angepasst");
            EXPECT_EQ(boxes.shown().at(0).icon, PromptIcon::Information);
        }
    }
}

TEST_F(OutputDialog, ACorrectionNeverMakesBothDisplayEndsEqual) {
    auto w = openDialog();
    enter_text(w.get(), "Txt_UAnzeige", "99.99"); // a falling assignment is allowed
    boxes.answer(PromptAnswer::Ok);
    enter_text(w.get(), "Txt_OAnzeige", "200"); // would become 99.99 as well
    // The corrected 99.99 would meet the minimum, so the previous 15.00 comes back. Only the box
    // about equality appears, not the one about the range.
    EXPECT_EQ(text(w.get(), "Txt_OAnzeige"), "15.00");
    EXPECT_EQ(boxes.texts(), QStringList{"Der Wert im Feld 'Anzeigewert Maximum' ist gleich dem "
                                         "Wert im Feld 'Anzeigewert Minimum', Wert bleibt "
                                         "unverändert"});
    boxes.answer(PromptAnswer::Ok);
    click(w.get(), "But_programmieren");
    EXPECT_EQ(sim.word(19), 9999);
    EXPECT_EQ(sim.word(20), 1500);
}

TEST_F(OutputDialog, AFallingTableAcceptsValuesBetweenItsEnds) {
    // The table runs from 10000 down to 0 with no decimals, while the chosen ends rise. Bounds
    // taken unsorted would reject 5000 and 250.
    setInstrument({0, 10000, 0, 0, 10000});
    auto w = openDialog();
    EXPECT_EQ(label(w.get(), "Lbl_Info2"), "0");
    EXPECT_EQ(label(w.get(), "Lbl_Info3"), "10000");
    EXPECT_EQ(text(w.get(), "Txt_UAnzeige"), "0");
    EXPECT_EQ(text(w.get(), "Txt_OAnzeige"), "10000");
    enter_text(w.get(), "Txt_OAnzeige", "5000");
    enter_text(w.get(), "Txt_UAnzeige", "250");
    EXPECT_EQ(text(w.get(), "Txt_OAnzeige"), "5000");
    EXPECT_EQ(text(w.get(), "Txt_UAnzeige"), "250");
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(OutputDialog, ValuesOutsideTheirBoundsAreCorrectedAtLoadWithoutABox) {
    // With one decimal, 12000 lies above the table and the start becomes 0.0, while -5 lies below
    // it and the end becomes 10000, shown as 1000.0.
    setInstrument({1, 0, 10000, 12000, -5});
    shared().output.g_output_min = 25;
    shared().output.g_output_max = 21;
    auto w = openDialog();
    EXPECT_EQ(text(w.get(), "Txt_UAnzeige"), "0.0");
    EXPECT_EQ(text(w.get(), "Txt_OAnzeige"), "1000.0");
    EXPECT_EQ(text(w.get(), "Txt_USignal"), "0.00");
    EXPECT_EQ(text(w.get(), "Txt_OSignal"), "20.00");
    // The corrections are also stored in the shared context, not just shown.
    EXPECT_EQ(shared().output.g_output_min, 0.0);
    EXPECT_EQ(shared().output.g_output_max, 20.0);
    EXPECT_TRUE(boxes.shown().isEmpty());

    shared().output.g_output_min = -1;
    auto again = openDialog();
    EXPECT_EQ(text(again.get(), "Txt_USignal"), "0.00");
}

TEST_F(OutputDialog, OutputFieldChecksByTheKindsOffered) {
    const QString maxOut = "Der Wert im Feld 'Signalausgang Maximum' liegt ausserhalb des "
                           "möglichen Bereiches, er wird angepasst";
    const QString minOut = "Der Wert im Feld 'Signalausgang Minimum' liegt ausserhalb des "
                           "möglichen Bereiches, er wird angepasst";
    const QString equal = "Der Wert im Feld 'Signalausgang Maximum' ist gleich dem Wert im Feld "
                          "'Signalausgang Minimum', Wert bleibt unverändert";
    // With both kinds offered, an entry can be corrected twice: 35 with a voltage limit of 30
    // first becomes 30, then 20 by the current limit, giving two boxes. An entry of 25 passes the
    // voltage check and is corrected once.
    struct Case {
        int kind;
        double vMax;
        const char* field;
        const char* typed;
        const char* shown;
        QStringList shownBoxes;
    };
    // Outputs start at 4.00 and 20.00; current limits 0 .. 20, voltage 0 .. vMax.
    const Case cases[] = {
        {0, 0, "Txt_OSignal", "21", "20.00", {maxOut}},
        {0, 0, "Txt_USignal", "-1", "0.00", {minOut}},
        {0, 0, "Txt_USignal", "22", "0.00", {minOut}},
        {0, 0, "Txt_USignal", "abc", "0.00", {}},
        {0, 0, "Txt_OSignal", "abc", "20.00", {}},
        {0, 0, "Txt_USignal", "20", "4.00", {equal}},
        {0, 0, "Txt_USignal", "12.345", "12.35", {}},
        {1, 10, "Txt_OSignal", "12", "10.00", {maxOut}},
        {1, 10, "Txt_OSignal", "abc", "10.00", {}},
        {1, 10, "Txt_OSignal", "7.5", "7.50", {}},
        // Both: the voltage check first, the current check on what it left.
        {2, 10, "Txt_OSignal", "15", "10.00", {maxOut}},
        {2, 30, "Txt_OSignal", "25", "20.00", {maxOut}},
        {2, 30, "Txt_OSignal", "35", "20.00", {maxOut, maxOut}},
        {2, 10, "Txt_OSignal", "abc", "10.00", {maxOut}},
    };
    for (const Case& c : cases) {
        boxes.clear();
        // The dialog writes its outputs back into the shared context, so every case has to restore
        // them, and it must do so before opening.
        shared().output.g_output_kind = c.kind;
        shared().output.g_output_v_max = c.vMax;
        shared().output.g_output_min = 4.0;
        shared().output.g_output_max = 20.0;
        auto w = openDialog();
        EXPECT_EQ(find_child<QRadioButton>(w.get(), "Opt_V")->isEnabled(), c.kind != 0);
        EXPECT_EQ(find_child<QRadioButton>(w.get(), "Opt_mA")->isEnabled(), c.kind != 1);
        for (qsizetype i = 0; i < c.shownBoxes.size(); ++i)
            boxes.answer(PromptAnswer::Ok);
        enter_text(w.get(), c.field, c.typed);
        const std::string what = std::to_string(c.kind) + " " + c.field + " " + c.typed;
        EXPECT_EQ(text(w.get(), c.field), c.shown) << what;
        EXPECT_EQ(boxes.texts(), c.shownBoxes) << what;
        // The shared value must equal what the field shows, so 12.345 is kept as 12.35.
        const double kept = QString::fromLatin1(c.shown).toDouble();
        EXPECT_EQ(QString::fromLatin1(c.field) == "Txt_USignal" ? shared().output.g_output_min
                                                                : shared().output.g_output_max,
                  kept)
            << what;
    }
}

TEST_F(OutputDialog, AFailedWriteStopsProgrammingAndIsReported) {
    auto w = openDialog();
    // Only the write to word 22, the second one, gets no reply; returning nullopt leaves the other
    // writes to the simulator's normal handling.
    sim.onCommand("T1", [this](const SimFrame&) -> std::optional<SimReply> {
        if (sim.selectedAddress() == 22)
            return SimReply::none();
        return std::nullopt;
    });
    boxes.answer(PromptAnswer::Cancel); // the link's offer of demo mode: stay online
    boxes.answer(PromptAnswer::Ok);     // the communication error
    click(w.get(), "But_programmieren");
    // The first write had already gone through, which is why the message warns of partly new
    // values.
    EXPECT_EQ(sim.word(21), 400);
    // None of the later addresses may even be selected. The number is formatted as four
    // hexadecimal digits, so 27 becomes T0 001B.
    for (const int word : {19, 20, 27})
        EXPECT_FALSE(sim.commands().contains(
            QStringLiteral("T0 %1").arg(word, 4, 16, QLatin1Char('0')).toUpper()))
            << word;
    EXPECT_FALSE(sim.commands().contains("T7 0000"));
    ASSERT_EQ(boxes.shown().size(), 2);
    EXPECT_EQ(boxes.shown().at(1).title, "Fehler Kommunikation");
    EXPECT_EQ(boxes.shown().at(1).text, "Fehler Timeout Kommunikation\n\nDas Gerät kann bereits "
                                        "einen Teil der neuen Werte enthalten.");
    EXPECT_FALSE(boxes.texts().contains("Ausgang programmiert"));
}

TEST_F(OutputDialog, FailedReadsAtLoad) {
    // Word 95 fails silently, word 127 with the communication box; both keep 0.
    sim.onCommand("T2", [this](const SimFrame&) -> std::optional<SimReply> {
        const int a = sim.selectedAddress();
        if (a == 95 || a == 127)
            return SimReply::none();
        return std::nullopt;
    });
    // The table ends are not zero, so the zeros shown below can only come from the failed reads.
    // They leave a span of 0 to 0, and the chosen ends -10 and 20, read correctly, are both pulled
    // to 0.
    setInstrument({0, -50, 9999, -10, 20});
    boxes.answer(PromptAnswer::Cancel); // word 95: the link's box only
    boxes.answer(PromptAnswer::Cancel); // word 127: the link's box
    boxes.answer(PromptAnswer::Ok);     // and the communication box
    auto w = openDialog();
    // The first two boxes are the link's own, one for each lost reply.
    EXPECT_EQ(boxTitles().mid(2), QStringList{"Fehler Kommunikation"});
    EXPECT_EQ(boxes.shown().at(2).text, "Fehler Timeout Kommunikation");
    EXPECT_EQ(label(w.get(), "Lbl_Info2"), "0");
    EXPECT_EQ(label(w.get(), "Lbl_Info3"), "0");
    EXPECT_EQ(text(w.get(), "Txt_UAnzeige"), "0");
    EXPECT_EQ(text(w.get(), "Txt_OAnzeige"), "0");
    EXPECT_TRUE(w->isVisible());
    w->close();
}

TEST_F(OutputDialog, DemoModeShowsTheDemoRangeAndSendsNothing) {
    shared().link.g_demo_mode = true;
    auto w = openDialog();
    // This range does not come from the simulator, whose table still runs from -1999 to 9999 with
    // two decimals.
    EXPECT_EQ(label(w.get(), "Lbl_Info2"), "0");
    EXPECT_EQ(label(w.get(), "Lbl_Info3"), "10000");
    EXPECT_EQ(text(w.get(), "Txt_UAnzeige"), "0");
    EXPECT_EQ(text(w.get(), "Txt_OAnzeige"), "10000");
    boxes.answer(PromptAnswer::Ok);
    click(w.get(), "But_programmieren");
    EXPECT_TRUE(sim.frames().isEmpty());
    EXPECT_EQ(boxes.texts(), QStringList{"Demo Modus: es wurde nichts ins Gerät programmiert."});
}

TEST_F(OutputDialog, ExitEndsTheSessionAndLetsThePollRunAgain) {
    auto w = openDialog();
    click(w.get(), "But_beenden");
    EXPECT_EQ(sim.commands(), QStringList{"T7 0000"});
    EXPECT_TRUE(shared().instrument.g_poll_enabled);
    EXPECT_FALSE(w->isVisible());

    // Closing the window otherwise does neither.
    shared().instrument.g_poll_enabled = false;
    // The exit button switched polling on, so it was reset above; otherwise the last check could
    // not tell a plain close from the button.
    auto other = openDialog();
    other->close();
    EXPECT_TRUE(sim.frames().isEmpty());
    EXPECT_FALSE(shared().instrument.g_poll_enabled);
}

TEST_F(OutputDialog, EnglishTexts) {
    shared().options.g_language = 2;
    // The language option and the shared texts are set separately, and both before the window is
    // built.
    assign_shared_texts(2);
    setInstrument({2, -1999, 9999, -1999, 1500}, true);
    auto w = openDialog<Frm_Signalausgang32>();
    EXPECT_EQ(w->windowTitle(), "Signal output adjustment");
    EXPECT_EQ(label(w.get(), "Lbl_Info1"),
              "Please specify the signal output within the display limits below!");
    EXPECT_EQ(label(w.get(), "Lbl_Info"), "to");
    EXPECT_EQ(label(w.get(), "Lbl_Info5"), "corresponds");
    EXPECT_EQ(find_child<QPushButton>(w.get(), "But_programmieren")->text(), "&Program output");
    boxes.answer(PromptAnswer::Ok);
    enter_text(w.get(), "Txt_OSignal", "30");
    EXPECT_EQ(boxes.texts(),
              QStringList{"The value 'Max. output signal' is outside the possible range, it will "
                          "be adjusted"});
    EXPECT_EQ(boxes.shown().at(0).title, "Adjusting value");
    boxes.clear();
    boxes.answer(PromptAnswer::Ok);
    click(w.get(), "But_programmieren");
    EXPECT_EQ(boxes.texts(), QStringList{"Output programed"});
}

} // namespace
