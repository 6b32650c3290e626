/*
 * Checks the arithmetic and texts behind the display range windows without opening one. A range
 * takes a fixed path through the model: its values are checked, choose_range picks a hardware
 * range or a refusal, range_endpoints scales the ends and build_linear_tables spreads them over 33
 * points. The reverse path, read_back_range, rebuilds a range from flags and table ends. The
 * remaining tests cover captions, typed input and the defaults per input kind.
 */
#include "common/linear_tables.h"
#include "common/shared.h"
#include "instruments/display/range_model.h"
#include "support/app_fixture.h"

#include <gtest/gtest.h>

namespace {

// Builds an edit as if the four ends had been typed: ue and oe are the input ends, ua and oa the
// display ends. Each end gets its value and a matching text, since parts of the model look at the
// text. The decimals are left as RangeEdit sets them.
RangeEdit range(InputKind kind, double ue, double oe, double ua = 0, double oa = 1000) {
    RangeEdit r;
    r.kind = kind;
    r.inMin = RangeValue::of(ue, QString::number(ue));
    r.inMax = RangeValue::of(oe, QString::number(oe));
    r.outMin = RangeValue::of(ua, QString::number(ua));
    r.outMax = RangeValue::of(oa, QString::number(oa));
    return r;
}

using R = RangeRefusal;
constexpr auto V = InputKind::Voltage;
constexpr auto mA = InputKind::Current;
constexpr auto Hz = InputKind::Frequency;

// One row of expectations. The code, full scale and notice count for accepted ranges alone;
// refused rows fill them with zeros.
struct ChoiceCase {
    InputKind kind;
    double ue;
    double oe;
    RangeRefusal refusal;
    int code;
    double full;
    bool notice;
};

// The end with the larger magnitude, v, picks the voltage range. For 0..1.01 V, v = 1.01 exceeds
// 1.0, so the 10 V range applies, and the span of 1.01 is under 2, hence the notice. For -5..3 V,
// v = -5 is not above 1.0, so the 1 V range applies and its -1.05 V floor refuses it. In the
// accepted frequency rows the full scale is the upper end plus one: 1000 gives 1001 and 10 gives
// 11.
const ChoiceCase kChoices[] = {
    {V, 0.2, 1.0, R::None, 0x00, 1.0, false},
    {V, 0, 0.15, R::None, 0x00, 1.0, true},  // v below 0.2
    {V, 0.5, 0.6, R::None, 0x00, 1.0, true}, // span below 0.2
    {V, 0, 1.0, R::None, 0x00, 1.0, false},  // 1.0 still the 1 V range
    {V, 0, 1.01, R::None, 0x10, 10.0, true}, // above 1.0: 10 V range, span below 2
    {V, 0, 1.05, R::None, 0x10, 10.0, true},
    {V, 0, 10.2, R::None, 0x10, 10.0, false},
    {V, 0, 10.5, R::None, 0x10, 10.0, false},
    {V, 0, 10.51, R::VoltageTooHigh, 0, 0, false},
    {V, 0, 10.6, R::VoltageTooHigh, 0, 0, false},
    {V, -5, 3, R::VoltageTooLow1V, 0, 0, false}, // v = -5 chooses the 1 V range
    {V, -0.5, 0.5, R::None, 0x00, 1.0, false},   // equal magnitudes take OE
    {V, -1.05, 0.5, R::None, 0x00, 1.0, true},   // v = -1.05 lies below 0.2
    {V, -8, 10, R::None, 0x10, 10.0, false},     // no -10.5 V floor on this generation
    {mA, 4, 20, R::None, 0x20, 20.0, false},
    {mA, 0, 3, R::None, 0x20, 20.0, true},
    {mA, 4, 6, R::None, 0x20, 20.0, true},
    {mA, 0, 20.5, R::None, 0x20, 20.0, false},
    {mA, 0, 21, R::CurrentTooHigh, 0, 0, false},
    {mA, -21, 5, R::CurrentTooLow, 0, 0, false},
    {Hz, 0, 1000, R::None, 0x80, 1001, false},
    {Hz, 0, 10, R::None, 0x80, 11, true},
    {Hz, 0, 1500, R::FrequencyOutOfLimits, 0, 0, false},
    {Hz, 0, 1000.5, R::FrequencyOutOfLimits, 0, 0, false},
    {Hz, -1, 100, R::FrequencyOutOfLimits, 0, 0, false},
    // No full scale to divide by.
    {Hz, 0.5, -0.5, R::FrequencyOutOfLimits, 0, 0, false},
    // Falling range: the first points would not fit the table words.
    {Hz, 1000, 1, R::FrequencyOutOfLimits, 0, 0, false},
};

TEST(DisplayRangeModel, HardwareRangeRefusalsAndNotices) {
    const RangeRules rules;
    for (const ChoiceCase& c : kChoices) {
        const RangeChoice got = choose_range(range(c.kind, c.ue, c.oe), rules);
        // Names the failing row, which the shared assertions below could not tell apart.
        const std::string label = std::to_string(static_cast<int>(c.kind)) + ": " +
                                  std::to_string(c.ue) + ".." + std::to_string(c.oe);
        EXPECT_EQ(got.refusal, c.refusal) << label;
        // The remaining fields are of no interest after a refusal, so they are not compared.
        if (c.refusal != R::None)
            continue;
        EXPECT_EQ(got.kindCode, c.code) << label;
        EXPECT_DOUBLE_EQ(got.inFull, c.full) << label;
        EXPECT_EQ(got.reducedAccuracy, c.notice) << label;
        if (c.kind == Hz) {
            EXPECT_EQ(got.frequencyFullScale, static_cast<int>(c.full)) << label;
        }
    }
}

TEST(DisplayRangeModel, TheLargerEndChoosesTheRange) {
    // A 10 V range never reaches below -10.5 V: a start of larger magnitude
    // than the end chooses the 1 V range and is refused there.
    EXPECT_TRUE(choose_range(range(V, -10.5, 10.5), RangeRules{}).accepted());
    EXPECT_EQ(choose_range(range(V, -10.6, 10), RangeRules{}).refusal, R::VoltageTooLow1V);
}

TEST(DisplayRangeModel, ImpossibleValuesAreRefusedFirst) {
    const RangeRules rules;
    EXPECT_TRUE(range_values_possible(range(V, 0.2, 1, 200, 1000), rules));
    // Two equal input ends, or two equal display ends, leave no span to map.
    EXPECT_FALSE(range_values_possible(range(V, 1, 1, 200, 1000), rules));
    EXPECT_FALSE(range_values_possible(range(V, 0, 1, 500, 500), rules));
    RangeEdit empty = range(V, 0, 1);
    // The value stays 0; clearing the text alone makes the range impossible.
    empty.inMin.text.clear();
    EXPECT_FALSE(range_values_possible(empty, rules));
    // A display end the display cannot show (read from an instrument or file).
    EXPECT_FALSE(range_values_possible(range(V, 0, 1, 0, 10001), rules));
    RangeRules five;
    // The display bound comes from the rules: 10001 is beyond the default of 10000 but fits once
    // the limit is raised.
    five.displayHigh = 100000;
    EXPECT_TRUE(range_values_possible(range(V, 0, 1, 0, 10001), five));
    const RangeMessage m = range_refusal_message(R::ValuesImpossible);
    EXPECT_EQ(m.text.de,
              QStringLiteral("Ein- oder Ausgangswerte nicht möglich, bitte neu eingeben!"));
    EXPECT_EQ(m.title.en, QStringLiteral("Values impossible"));
}

TEST(DisplayRangeModel, RefusalTexts) {
    EXPECT_EQ(range_refusal_message(R::VoltageTooHigh).text.de,
              QStringLiteral("Einer der Eingangswerte ist zu gross! Maximum 10.5V ist zulässig."));
    EXPECT_EQ(range_refusal_message(R::VoltageTooHigh).title.de,
              QStringLiteral("Eingangsbereich nicht möglich!"));
    EXPECT_EQ(range_refusal_message(R::FrequencyOutOfLimits).title.en,
              QStringLiteral("Frequency out of limit!"));
    // This is the notice for a range that is still accepted, unlike the refusals above.
    EXPECT_EQ(reduced_accuracy_message().text.en,
              QStringLiteral("The selected input range reduces the accuracy!"));
}

// build_linear_tables puts its results into shared(), so these cases run on the application
// fixture rather than as plain tests.
class DisplayTables : public DyroTest {};

TEST_F(DisplayTables, AcceptedRangesGiveTheirPoints) {
    struct Case {
        RangeEdit edit;
        qint32 in1, in32, out1, out32;
    };
    // Inputs are scaled to 10000 at full scale and split into 32 steps. 4..20 mA becomes
    // 2000..10000, so point 1 is 2000 + 250; its display step of 1000 / 32 = 31.25 rounds to 31.
    // 1000 Hz on a full scale of 1001 ends at 9990, not 10000, while a display step of 10000 / 32
    // = 312.5 rounds up to 313.
    const Case cases[] = {
        {range(V, 0.2, 1, 200, 1000), 2250, 10000, 225, 1000},
        {range(mA, 4, 20, 0, 1000), 2250, 10000, 31, 1000},
        {range(Hz, 0, 1000, 0, 10000), 312, 9990, 313, 10000},
        {range(V, 0, 1, -10000, 10000), 313, 10000, -9375, 10000},
    };
    for (const Case& c : cases) {
        const RangeChoice choice = choose_range(c.edit, RangeRules{});
        // The endpoints are worked out from the chosen full scale, so they mean something for an
        // accepted choice alone.
        ASSERT_TRUE(choice.accepted());
        const RangeEndpoints e = range_endpoints(c.edit, choice);
        // Each pass overwrites the tables of the one before, so the checks follow directly.
        build_linear_tables(e.inStart, e.inEnd, e.outStart, e.outEnd, e.inFull, e.outFull);
        const TableState& t = shared().tables;
        EXPECT_EQ(t.g_table_in[1], c.in1);
        EXPECT_EQ(t.g_table_in[32], c.in32);
        EXPECT_EQ(t.g_table_out[1], c.out1);
        EXPECT_EQ(t.g_table_out[32], c.out32);
    }
    // 0.20..1.00 V onto 200..1000: every point on its line.
    const RangeEdit r = range(V, 0.2, 1, 200, 1000);
    const RangeEndpoints e = range_endpoints(r, choose_range(r, RangeRules{}));
    build_linear_tables(e.inStart, e.inEnd, e.outStart, e.outEnd, e.inFull, e.outFull);
    // Both steps divide evenly (8000 / 32 = 250 and 800 / 32 = 25), so no rounding can blur a
    // misplaced point.
    for (int i = 0; i <= 32; ++i) {
        EXPECT_EQ(shared().tables.g_table_in[i], 2000 + 250 * i);
        EXPECT_EQ(shared().tables.g_table_out[i], 200 + 25 * i);
    }
}

TEST(DisplayRangeModel, CaptionInBothLanguages) {
    RangeEdit r = range(V, 0.2, 1, 200, 1000);
    // Display ends are whole numbers and the decimals place the point: 200 with 3 decimals reads
    // 0.200.
    r.decimals = 3;
    ASSERT_TRUE(build_range_text(r, 1));
    EXPECT_EQ(r.caption, QStringLiteral("0.20V bis 1.00V entspricht 0.200 bis 1.000"));
    ASSERT_TRUE(build_range_text(r, 2));
    EXPECT_EQ(r.caption, QStringLiteral("0.20V to 1.00V is eqivalent to 0.200 to 1.000"));

    RangeEdit c = range(mA, 4, 20, -50, 1000);
    c.decimals = 1;
    build_range_text(c, 1);
    EXPECT_EQ(c.caption, QStringLiteral("4.00mA bis 20.00mA entspricht -5.0 bis 100.0"));
    // 999.999 is what a programmed 1000 Hz reads back as; with the caption's two decimals it shows
    // as 1000.00 again.
    RangeEdit f = range(Hz, 0, 999.999, 0, 10000);
    build_range_text(f, 2);
    EXPECT_EQ(f.caption, QStringLiteral("0.00Hz to 1000.00Hz is eqivalent to 0 to 10000"));
}

TEST(DisplayRangeModel, CaptionKeepsItsTextWhereItMust) {
    RangeEdit r = range(V, 0, 1);
    r.caption = QStringLiteral("old");
    // A text that is not a number makes the call fail without writing anything, so both the
    // caption and the text survive.
    r.inMax.text = QStringLiteral("x");
    EXPECT_FALSE(build_range_text(r, 1));
    EXPECT_EQ(r.caption, QStringLiteral("old"));
    EXPECT_EQ(r.inMax.text, QStringLiteral("x"));

    RangeEdit other = range(V, 0, 1);
    other.caption = QStringLiteral("old");
    // Language 3 is neither German nor English: the call still succeeds and formats the ends, but
    // leaves the caption as it was.
    EXPECT_TRUE(build_range_text(other, 3));
    EXPECT_EQ(other.caption, QStringLiteral("old"));
    EXPECT_EQ(other.inMax.text, QStringLiteral("1.00")) << "the texts are still formatted";

    // Temperature has yet another outcome: the old caption is cleared rather than kept.
    RangeEdit t = range(InputKind::Temperature, 0, 1);
    t.caption = QStringLiteral("old");
    build_range_text(t, 1);
    EXPECT_TRUE(t.caption.isEmpty());
}

TEST(DisplayRangeModel, DisplayTextsPlaceThePoint) {
    // parts counts units of the last decimal place. The sign and the leading zeros have to survive
    // a whole part of zero, as in -5 with 3 decimals giving -0.005.
    const struct {
        qint64 parts;
        int decimals;
        const char* text;
    } cases[] = {{200, 3, "0.200"}, {-50, 1, "-5.0"}, {1234, 0, "1234"},   {1234, 2, "12.34"},
                 {-5, 3, "-0.005"}, {0, 2, "0.00"},   {10000, 4, "1.0000"}};
    for (const auto& c : cases)
        EXPECT_EQ(display_text(c.parts, c.decimals), QString::fromUtf8(c.text)) << c.text;
}

TEST(DisplayRangeModel, ReadingARangeBack) {
    // First and last input point, then first and last display point.
    const TableEnds ends{2000, 10000, 200, 1000};
    struct Case {
        int flags;
        InputKind kind;
        const char* ue;
        const char* oe;
        qint32 ua, oa;
        int decimals;
    };
    // In the low byte of the flags the high digit is the kind and the low digit the decimals. 0x11
    // is the 10 V range with one decimal, so 2000 / 10000 * 10 gives 2.000; under 0x03, the 1 V
    // range, the same point gives 0.200. The unknown 0x30 falls back to 0..1 mA onto 0..10000 and
    // takes nothing from the table ends. Bit 15 does not disturb the kind.
    const Case cases[] = {
        {0x03, V, "0.200", "1.000", 200, 1000, 3},
        {0x11, V, "2.000", "10.000", 200, 1000, 1},
        {0x22, mA, "4.000", "20.000", 200, 1000, 2},
        {0x30, mA, "0.000", "1.000", 0, 10000, 0}, // unknown kind code
        {0x8000 | 0x20, mA, "4.000", "20.000", 200, 1000, 0},
    };
    for (const Case& c : cases) {
        const RangeEdit r = read_back_range(c.flags, ends, 1000);
        EXPECT_EQ(r.kind, c.kind) << c.flags;
        EXPECT_EQ(input_field_text(r.inMin.value), QString::fromUtf8(c.ue)) << c.flags;
        EXPECT_EQ(input_field_text(r.inMax.value), QString::fromUtf8(c.oe)) << c.flags;
        EXPECT_EQ(r.outMin.value, c.ua);
        EXPECT_EQ(r.outMax.value, c.oa);
        EXPECT_EQ(r.decimals, c.decimals);
        EXPECT_TRUE(r.all_valid()) << c.flags;
    }
    // 0..1000 Hz as programmed (full scale 1001, last input point 9990).
    const RangeEdit hz = read_back_range(0x80, {0, 9990, 0, 10000}, 1001);
    EXPECT_EQ(hz.kind, Hz);
    EXPECT_EQ(input_field_text(hz.inMax.value), QStringLiteral("999.999"));
    EXPECT_DOUBLE_EQ(hz.inMax.value, 999.999);

    // For a temperature the input ends come back invalid and blank, while the display ends are
    // still taken from the table.
    const RangeEdit temp = read_back_range(0x41, ends, 1000);
    EXPECT_EQ(temp.kind, InputKind::Temperature);
    EXPECT_FALSE(temp.inMin.valid);
    EXPECT_TRUE(temp.inMin.text.isEmpty());
    EXPECT_TRUE(temp.outMin.valid && temp.outMax.valid);
    EXPECT_EQ(temp.outMax.value, 1000);
}

TEST(DisplayRangeModel, FieldChecks) {
    const RangeRules rules; // -10000 .. 10000
    using O = RangeFieldCheck::Outcome;
    // Input ends keep their full value and round just the shown text: 12.345 stays 12.345 and
    // shows 12.35. Display ends are rounded down to whole numbers, so -2.5 gives -3 and not -2,
    // and values beyond the rules are pulled back to the limit. Text that is no number yields 0
    // under its own outcome, so it can be told from an adjusted value.
    const struct {
        bool input;
        const char* typed;
        O outcome;
        double value;
        const char* shown;
    } cases[] = {
        {true, "0.2", O::Accepted, 0.2, "0.20"},
        {true, "-0.3", O::Adjusted, 0, "0.00"},
        {true, "abc", O::NotANumber, 0, "0"},
        {true, "", O::NotANumber, 0, "0"},
        {true, "12.345", O::Accepted, 12.345, "12.35"},
        {false, "12.7", O::Accepted, 12, "12"},
        {false, "-2.5", O::Accepted, -3, "-3"},
        {false, "-0.5", O::Accepted, -1, "-1"},
        {false, "10001", O::Adjusted, 10000, "10000"},
        {false, "-20000", O::Adjusted, -10000, "-10000"},
        {false, "x1", O::NotANumber, 0, "0"},
    };
    for (const auto& c : cases) {
        const RangeFieldCheck got = c.input ? check_input_end(QString::fromUtf8(c.typed))
                                            : check_display_end(QString::fromUtf8(c.typed), rules);
        EXPECT_EQ(got.outcome, c.outcome) << c.typed;
        EXPECT_DOUBLE_EQ(got.value, c.value) << c.typed;
        EXPECT_EQ(got.text, QString::fromUtf8(c.shown)) << c.typed;
    }
}

TEST(DisplayRangeModel, KindDefaults) {
    const RangeRules rules;
    RangeEdit r;
    load_kind_default(r, rules.defaults(Hz));
    EXPECT_EQ(r.inMin.text, QStringLiteral("0.0"));
    EXPECT_EQ(r.inMax.text, QStringLiteral("1000.0"));
    EXPECT_EQ(r.outMax.value, 1000);
    EXPECT_TRUE(r.all_valid());
    // This load goes over the frequency defaults, so leftovers from the earlier kind would show up
    // here.
    load_kind_default(r, rules.defaults(mA));
    EXPECT_EQ(r.inMin.value, 4);
    EXPECT_EQ(r.inMax.text, QStringLiteral("20.00"));
    EXPECT_EQ(rules.defaults(V).inMaxText, QStringLiteral("10.00"));
}

} // namespace
