/*
 * Runs the V5362 value rules as plain functions, without a window or an instrument. The amplifier
 * kind, taken from one bit of the flags word, picks a scale, and that scale decides how units
 * become text, which bounds apply and how typed entries are judged. check_span and check_value
 * return the outcome, the text to show and the units together, while entry_rule supplies the
 * message texts. Tests of entries need the shared language texts and get them from the
 * V5362Entries fixture. The calibration tests average captures, pick commands by amplifier and
 * compute output codes from two readings.
 */
#include "common/shared.h"
#include "common/texts.h"
#include "instruments/limitswitch/v5362_calibration.h"
#include "instruments/limitswitch/v5362_entries.h"
#include "instruments/limitswitch/v5362_words.h"
#include "support/fixture.h"

#include <gtest/gtest.h>

// The using-directive below stays in this file's own namespace, so that it
// makes no name ambiguous in the test files compiled together with this one.
namespace v5362_values_tests {
namespace {

using namespace v5362;

// The flag in the braces is Amplifier::current, which selects 100 units per shown unit; without it
// the scale is 62.5.
const Amplifier kCurrent{true};
const Amplifier kPt100{false};

TEST(V5362Words, TheFlagsWordChoosesTheAmplifier) {
    // Bit 0x10 alone decides: 0x0C00 has other bits set and still gives the second kind.
    EXPECT_TRUE(amplifier_of(0x10).current);
    EXPECT_TRUE(amplifier_of(0x0C10).current);
    EXPECT_FALSE(amplifier_of(0x0C00).current);
    EXPECT_FALSE(amplifier_of(0).current);
    EXPECT_DOUBLE_EQ(kCurrent.factor(), 100.0);
    EXPECT_DOUBLE_EQ(kPt100.factor(), 62.5);
    EXPECT_DOUBLE_EQ(kCurrent.shown_lower(), -25.0);
    EXPECT_DOUBLE_EQ(kCurrent.shown_upper(), 100.0);
    EXPECT_DOUBLE_EQ(kPt100.shown_lower(), 0.0);
    EXPECT_DOUBLE_EQ(kPt100.shown_upper(), 160.0);
    // Half the width of the shown range: 125 / 2 = 62.5 and 160 / 2 = 80.
    EXPECT_DOUBLE_EQ(kCurrent.largest_hysteresis(), 62.5);
    EXPECT_DOUBLE_EQ(kPt100.largest_hysteresis(), 80.0);
}

TEST(V5362Words, ScalingBothWays) {
    // Ties go to the even unit: 0.125 * 100 = 12.5 gives 12, and 0.375 * 100 = 37.5 gives 38. On
    // the other scale 0.1 * 62.5 = 6.25 gives 6.
    const struct {
        bool current;
        double shown;
        qint32 units;
    } toUnits[] = {
        {true, 0.125, 12},   {true, 0.375, 38},   {false, 0.1, 6},   {true, -25.0, -2500},
        {false, 160, 10000}, {true, 49.99, 4999}, {false, 0.016, 1},
    };
    for (const auto& c : toUnits)
        EXPECT_EQ(to_units(c.shown, Amplifier{c.current}), c.units) << c.shown;

    // Values show one decimal and hystereses two, so text is coarser than units: one unit on the
    // 62.5 scale is 0.016 and shows as 0.0 or 0.02. Code that needs the exact number must keep the
    // units and not read the text back.
    const struct {
        bool current;
        qint32 units;
        const char* value;
        const char* hysteresis;
    } shown[] = {
        {true, 10000, "100.0", "100.00"}, {false, 10000, "160.0", "160.00"},
        {true, -2500, "-25.0", "-25.00"}, {true, 1, "0.0", "0.01"},
        {false, 1, "0.0", "0.02"},        {false, 6, "0.1", "0.10"},
        {true, 12, "0.1", "0.12"},        {true, 4999, "50.0", "49.99"},
    };
    for (const auto& c : shown) {
        EXPECT_EQ(value_text(c.units, Amplifier{c.current}), QString::fromUtf8(c.value));
        EXPECT_EQ(hysteresis_text(c.units, Amplifier{c.current}), QString::fromUtf8(c.hysteresis));
    }
}

TEST(V5362Words, ReadValuesAreBroughtIntoTheirRangeSilently) {
    // Values are held to -2500..10000 for the current amplifier and 0..10000 for the other,
    // hystereses to 1..4999 for both. Each raw number goes through both functions: 5500 stays as a
    // value but becomes 4999 as a hysteresis.
    const struct {
        bool current;
        qint32 read;
        qint32 value;
        qint32 hysteresis;
    } cases[] = {
        {true, 12000, 10000, 4999}, {false, 12000, 10000, 4999}, {true, -3000, -2500, 1},
        {false, -1, 0, 1},          {true, 5500, 5500, 4999},    {true, 0, 0, 1},
        {false, 5, 5, 5},           {true, 4999, 4999, 4999},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(loaded_value(c.read, Amplifier{c.current}), c.value) << c.read;
        EXPECT_EQ(loaded_hysteresis(c.read, Amplifier{c.current}), c.hysteresis) << c.read;
    }
}

TEST(V5362Words, TheFlagsWordKeepsItsOtherBits) {
    // The two booleans stand for bits 0x0400 and 0x0800, in that order.
    EXPECT_EQ(flags_to_write(0x0010, kCurrent, true, true), 0x0C10);
    EXPECT_EQ(flags_to_write(0x0C10, kCurrent, false, false), 0x0010);
    // 0x0400 is cleared, 0x0800 stays set and the low bits 0x0003 are kept, which leaves 0x0813.
    EXPECT_EQ(flags_to_write(0x0C13, kCurrent, false, true), 0x0813);
    // The amplifier bit is the kind the values were loaded for.
    EXPECT_EQ(flags_to_write(0x0010, kPt100, true, false), 0x0400);
    // The amplifier bit is also added when the word read did not have it, so the stored kind
    // matches the scale the units were made with.
    EXPECT_EQ(flags_to_write(0x0000, kCurrent, false, false), 0x0010);
}

// Sets German as the language and loads its texts, because the entry checks and message boxes are
// compared by their wording.
class V5362Entries : public DyroTest {
protected:
    void SetUp() override {
        // Runs first, so that nothing it sets up can replace the language chosen below.
        DyroTest::SetUp();
        shared().options.g_language = 1;
        assign_shared_texts(1);
    }
};

TEST_F(V5362Entries, TheSpanMustBeWideEnough) {
    // The least distance is 5.0 for the current amplifier and 8.0 for the other, which is 500
    // units on both scales. It counts in both directions: 10 to 5 passes, 10 to 5.1 does not. A
    // span that is too small puts both entries back to the full range, not just the typed one.
    const struct {
        bool current;
        double other4mA; // the 4 mA entry standing
        const char* typed20mA;
        double at4mA;
        double at20mA;
        bool tooSmall;
    } cases[] = {
        {true, 10.0, "14.9", -25.0, 100.0, true}, {true, 10.0, "15.0", 10.0, 15.0, false},
        {true, 10.0, "5.1", -25.0, 100.0, true},  {true, 10.0, "5", 10.0, 5.0, false},
        {false, 10.0, "17.9", 0.0, 160.0, true},  {false, 10.0, "18", 10.0, 18.0, false},
        {true, 100.0, "0", 100.0, 0.0, false}, // a falling output
    };
    for (const auto& c : cases) {
        const Amplifier a{c.current};
        Span before;
        // Only the entries are preset, not the units. check_span has to derive the units of the
        // standing field too: 10.0 must come back as 1000 on the current scale.
        before.entry4mA = c.other4mA;
        before.entry20mA = 50;
        const SpanCheck check =
            check_span(Field::Span20mA, QString::fromUtf8(c.typed20mA), before, a);
        EXPECT_EQ(check.tooSmall, c.tooSmall) << c.typed20mA;
        EXPECT_DOUBLE_EQ(check.span.entry4mA, c.at4mA) << c.typed20mA;
        EXPECT_DOUBLE_EQ(check.span.entry20mA, c.at20mA) << c.typed20mA;
        EXPECT_EQ(check.span.units4mA, to_units(c.at4mA, a));
        EXPECT_EQ(check.span.units20mA, to_units(c.at20mA, a));
    }
    EXPECT_EQ(span_too_small_text(),
              QStringLiteral("Die Differenz zwischen 'Eingang 4mA' und 'Eingang 20mA' ist zu "
                             "klein, Werte werden angepasst"));
}

TEST_F(V5362Entries, ASpanFieldKeepsItsBounds) {
    // A standing span of 0 to 100 leaves enough distance for the first three calls, so their
    // results show the bounds alone. Each call starts from before and not from the previous
    // result.
    Span before;
    before.entry4mA = 0;
    before.entry20mA = 100;
    before.units4mA = 0;
    before.units20mA = 10000;
    // A bound itself is accepted without a box.
    SpanCheck c = check_span(Field::Span4mA, "-25", before, kCurrent);
    EXPECT_EQ(c.field.outcome, NumberCheck::Outcome::Accepted);
    EXPECT_EQ(c.span.units4mA, -2500);
    // 100.1 is just past the upper bound and is pulled back to 100.0, or 10000 units; the outcome
    // tells the caller which message to show.
    c = check_span(Field::Span20mA, "100.1", before, kCurrent);
    EXPECT_EQ(c.field.outcome, NumberCheck::Outcome::Above);
    EXPECT_EQ(c.span.units20mA, 10000);
    c = check_span(Field::Span4mA, "-30", before, kCurrent);
    EXPECT_EQ(c.field.outcome, NumberCheck::Outcome::Below);
    EXPECT_EQ(c.span.units4mA, -2500);
    // No number: the bound, and no distance test even when the span is then
    // too small.
    before.entry20mA = 2;
    before.units20mA = 200;
    c = check_span(Field::Span4mA, "x", before, kCurrent);
    EXPECT_EQ(c.field.outcome, NumberCheck::Outcome::NotANumber);
    // An unreadable 4 mA entry takes the lower bound, while an unreadable 20 mA entry takes the
    // upper one, 160.0 in the case below.
    EXPECT_EQ(c.field.text, QStringLiteral("-25.0"));
    EXPECT_FALSE(c.tooSmall);
    EXPECT_EQ(c.span.units4mA, -2500);
    // The other entry keeps its 200 units; a reset of the whole span would have made it 10000.
    EXPECT_EQ(c.span.units20mA, 200);
    c = check_span(Field::Span20mA, "", before, kPt100);
    EXPECT_EQ(c.field.text, QStringLiteral("160.0"));
    EXPECT_EQ(c.span.units20mA, 10000);

    // Span messages write their bounds with one decimal, -25.0 and 100.0, whereas the messages for
    // the limits write -25 and 100.
    EXPECT_EQ(entry_rule(Field::Span4mA, kCurrent).invalidText,
              QStringLiteral("Die Eingabe im Feld 'Eingang 4mA' ist ungültig, nur Zahlen zwischen "
                             "-25.0 und 100.0 sind möglich"));
    EXPECT_EQ(entry_rule(Field::Span20mA, kPt100).aboveText,
              QStringLiteral("Die Eingabe 'Eingang 20mA' liegt ausserhalb der oberen Grenze, er "
                             "wird angepasst"));
}

TEST_F(V5362Entries, LimitsAndHysteresesByField) {
    const struct {
        Field field;
        bool current;
        const char* typed;
        const char* shows;
        qint32 units;
        NumberCheck::Outcome outcome;
    } cases[] = {
        {Field::Limit1, true, "100.1", "100.0", 10000, NumberCheck::Outcome::Above},
        {Field::Limit1, true, "100", "100.0", 10000, NumberCheck::Outcome::Accepted},
        {Field::Limit2, true, "-25", "-25.0", -2500, NumberCheck::Outcome::Accepted},
        {Field::Limit2, false, "-0.1", "0.0", 0, NumberCheck::Outcome::Below},
        {Field::Limit1, true, "abc", "-25.0", -2500, NumberCheck::Outcome::NotANumber},
        {Field::Limit1, false, "0.1", "0.1", 6, NumberCheck::Outcome::Accepted},
        {Field::Limit2, true, "12.345", "12.3", 1234, NumberCheck::Outcome::Accepted},
        {Field::Hysteresis1, true, "0", "0.01", 1, NumberCheck::Outcome::Below},
        {Field::Hysteresis1, false, "0", "0.02", 1, NumberCheck::Outcome::Below},
        {Field::Hysteresis2, true, "70", "62.50", 6250, NumberCheck::Outcome::Above},
        {Field::Hysteresis2, false, "90", "80.00", 5000, NumberCheck::Outcome::Above},
        {Field::Hysteresis1, true, "", "0.01", 1, NumberCheck::Outcome::NotANumber},
        {Field::Hysteresis1, true, "0.125", "0.13", 12, NumberCheck::Outcome::Accepted},
    };
    for (const auto& c : cases) {
        const ValueCheck check =
            check_value(c.field, QString::fromUtf8(c.typed), Amplifier{c.current});
        EXPECT_EQ(check.field.outcome, c.outcome) << c.typed;
        EXPECT_EQ(check.field.text, QString::fromUtf8(c.shows)) << c.typed;
        EXPECT_EQ(check.units, c.units) << c.typed;
    }
}

TEST_F(V5362Entries, TheBoxesNameTheBoundsOfTheirField) {
    // Bounds follow both the field and the amplifier: limits appear as whole numbers, hystereses
    // with two decimals. The lower hysteresis bound in the text is the shown form of one unit,
    // 0.01 or 0.02.
    const struct {
        Field field;
        bool current;
        int language;
        const char* invalid;
    } cases[] = {
        {Field::Limit1, true, 1,
         "Die Eingabe im Feld 'Grenzwert 1' ist ungültig, nur Zahlen zwischen -25 und 100 sind "
         "möglich"},
        {Field::Limit2, false, 2,
         "The input value in field 'limit contact 2' is invalid, only values between 0 and 160 "
         "are possible"},
        {Field::Hysteresis1, true, 1,
         "Die Eingabe im Feld 'Hysterese 1' ist ungültig, nur Zahlen zwischen 0.01 und 62.50 sind "
         "möglich"},
        {Field::Hysteresis2, false, 1,
         "Die Eingabe im Feld 'Hysterese 2' ist ungültig, nur Zahlen zwischen 0.02 und 80.00 sind "
         "möglich"},
    };
    for (const auto& c : cases) {
        // The option and the shared texts are switched together, since changing just one could mix
        // two languages in a box.
        shared().options.g_language = c.language;
        assign_shared_texts(c.language);
        const NumberRule rule = entry_rule(c.field, Amplifier{c.current});
        EXPECT_EQ(rule.invalidText, QString::fromUtf8(c.invalid));
        EXPECT_EQ(rule.invalidTitle, c.language == 1 ? QStringLiteral("Ungültige Eingabe")
                                                     : QStringLiteral("Invalid entry"));
        EXPECT_EQ(rule.invalidIcon, PromptIcon::Critical);
        EXPECT_EQ(rule.adjustIcon, PromptIcon::Information);
    }
    // The last row has already loaded the German texts, so the language option is all that is set
    // here.
    shared().options.g_language = 1;
    EXPECT_EQ(entry_rule(Field::Hysteresis2, kCurrent).belowText,
              QStringLiteral("Die Hysterese 2 liegt ausserhalb der unteren Grenze, sie wird "
                             "angepasst"));
    EXPECT_EQ(entry_rule(Field::Limit1, kCurrent).aboveText,
              QStringLiteral("Der Grenzwert 1 liegt ausserhalb der oberen Grenze, er wird "
                             "angepasst"));
}

TEST(V5362Calibration, TheAverageOfTenCaptures) {
    // The sum is 1005 and the mean 100.5, which the text shows unrounded while word() goes to the
    // even 100. The text lists the captures in order, each with a leading space.
    CaptureAverage a;
    for (int i = 0; i < 10; ++i)
        a.add(i < 5 ? 100 : 101);
    EXPECT_TRUE(a.complete());
    EXPECT_EQ(a.result(), QStringLiteral(" 100 100 100 100 100 101 101 101 101 101=100.5"));
    EXPECT_EQ(a.word(), 100);

    // Means on a half go to the even word, below zero too: 101.5 gives 102 and -2.5 gives -2. The
    // last row has a mean of 32766.9, which rounds to 32767, the top of a signed 16-bit word.
    const struct {
        QList<qint32> captures;
        qint32 word;
        const char* mean;
    } cases[] = {
        {{101, 101, 101, 101, 101, 102, 102, 102, 102, 102}, 102, "=101.5"}, // sum 1015
        {{345, 345, 345, 345, 345, 345, 345, 345, 345, 345}, 345, "=345"},
        {{-3, -3, -3, -3, -3, -2, -2, -2, -2, -2}, -2, "=-2.5"},
        {{32767, 32767, 32767, 32767, 32767, 32767, 32767, 32767, 32767, 32766}, 32767, "=32766.9"},
    };
    for (const auto& c : cases) {
        CaptureAverage avg;
        for (const qint32 v : c.captures)
            avg.add(v);
        EXPECT_EQ(avg.word(), c.word);
        EXPECT_TRUE(avg.result().endsWith(QString::fromUtf8(c.mean))) << avg.result().toStdString();
    }
    // With captures still to come, running() gives the list so far without the equals sign and the
    // mean.
    CaptureAverage partial;
    partial.add(7);
    EXPECT_FALSE(partial.complete());
    EXPECT_EQ(partial.running(), QStringLiteral(" 7"));
}

TEST(V5362Calibration, TheCaptureOfEachAmplifier) {
    // Command and word belong together and both depend on the amplifier: A1 with word 4 or A0 with
    // word 2 for zero, A4 with word 5 or A3 with word 3 for full scale. Taking the command of one
    // kind with the word of the other would fail here.
    EXPECT_EQ(zero_capture(kCurrent).command, QStringLiteral("A1"));
    EXPECT_EQ(zero_capture(kCurrent).word, 4);
    EXPECT_EQ(zero_capture(kPt100).command, QStringLiteral("A0"));
    EXPECT_EQ(zero_capture(kPt100).word, 2);
    EXPECT_EQ(zero_capture(kPt100).demo, 375);
    EXPECT_EQ(full_scale_capture(kCurrent).command, QStringLiteral("A4"));
    EXPECT_EQ(full_scale_capture(kCurrent).word, 5);
    EXPECT_EQ(full_scale_capture(kPt100).command, QStringLiteral("A3"));
    EXPECT_EQ(full_scale_capture(kPt100).word, 3);
    EXPECT_EQ(full_scale_capture(kPt100).progress, QStringLiteral("A3 sent"));
}

TEST(V5362Calibration, OutputCodesFromTwoReadings) {
    // The rows fit a line through code 1500 at the low reading and 3500 at the high one. Readings
    // of 5 and 15 mA give 200 codes per mA, so 0 mA is 1500 - 1000 = 500 and 20 mA is 3500 + 1000
    // = 4500. Swapped readings give a falling line and are still accepted. With 20 and 25 mA the
    // slope is 400, and 0 mA would need 1500 - 8000 = -6500.
    const struct {
        double low;
        double high;
        OutputCorrection::Outcome outcome;
        qint32 code0mA;
        qint32 code20mA;
    } cases[] = {
        {5.0, 15.0, OutputCorrection::Outcome::Codes, 500, 4500},
        {4.0, 18.0, OutputCorrection::Outcome::Codes, 929, 3786},
        {15.0, 5.0, OutputCorrection::Outcome::Codes, 4500, 500},
        {5.0, 5.0, OutputCorrection::Outcome::EqualReadings, 0, 0},
        {0.0, 0.0, OutputCorrection::Outcome::EqualReadings, 0, 0},
        {10.0, 10.001, OutputCorrection::Outcome::OutOfRange, 0, 0}, // 40000 steps per mA
        {20.0, 25.0, OutputCorrection::Outcome::OutOfRange, 0, 0},   // 0 mA below code 0
    };
    for (const auto& c : cases) {
        const OutputCorrection codes = output_codes(c.low, c.high);
        EXPECT_EQ(codes.outcome, c.outcome) << c.low << " " << c.high;
        // The codes count only with this outcome; the zeros in the other rows are placeholders and
        // are not compared.
        if (c.outcome == OutputCorrection::Outcome::Codes) {
            EXPECT_EQ(codes.lowCode, c.code0mA);
            EXPECT_EQ(codes.highCode, c.code20mA);
        }
    }
}

TEST(V5362Calibration, TestDefaultsByAmplifier) {
    // The list is compared with its order. Word 1 holds 0x10 for the current amplifier and 0 for
    // the other, the same bit that amplifier_of tests.
    EXPECT_EQ(test_defaults(kCurrent), (QList<v5362::WordValue>{{1, 0x10},
                                                                {6, 0},
                                                                {7, 10000},
                                                                {10, 6000},
                                                                {11, 8000},
                                                                {12, 100},
                                                                {13, 100},
                                                                {16, 0},
                                                                {17, 0}}));
    // 5313 and 63 cannot be produced by to_units: 85.0 * 62.5 = 5312.5 and 1.0 * 62.5 = 62.5 would
    // go to the even 5312 and 62. Replacing the numbers by a conversion would therefore change
    // what is written.
    EXPECT_EQ(test_defaults(kPt100), (QList<v5362::WordValue>{{1, 0},
                                                              {6, 0},
                                                              {7, 10000},
                                                              {10, 5313},
                                                              {11, 5625},
                                                              {12, 63},
                                                              {13, 63},
                                                              {16, 0},
                                                              {17, 0}}));
}

TEST(V5362Calibration, ATrimBeyondTheBarStandsAtItsEnd) {
    // The bar runs from -500 to 500, both ends included. A stored trim beyond it, down to the
    // lowest 16-bit value -32768, is placed at the nearer end, and values inside pass unchanged.
    const struct {
        qint32 stored;
        qint32 bar;
    } cases[] = {{25, 25}, {1000, 500}, {-1, -1}, {-501, -500}, {500, 500}, {-32768, -500}};
    for (const auto& c : cases)
        EXPECT_EQ(trim_on_bar(c.stored), c.bar) << c.stored;
}

} // namespace
} // namespace v5362_values_tests
