/*
 * Checks the V6459 calculations and tables, and the PWM conversion of output_tolerance, without a
 * window or a device. Entries pass through two stages: adjust_entry corrects a value beyond its
 * bounds, then parameter_value scales it to a word or refuses it. In the other direction,
 * readback_text and readout_text turn words into display text. The remaining tests pin the output
 * codes, the order and pauses of the captures, and the words that decide whether a module counts
 * as initialised.
 */
#include "instruments/custom/output_tolerance.h"
#include "instruments/custom/v6459_model.h"
#include "support/app_fixture.h"

#include <gtest/gtest.h>

// The using-directive below stays in this file's own namespace, so that it
// makes no name ambiguous in the test files compiled together with this one.
namespace v6459_model_tests {
namespace {

using namespace v6459;

// Bounds themselves stand: Filter accepts 0 and 100, and even 100,4 passes. SetZero has a band
// from 6.50 to 7.50, SetGain1 only an upper bound and SetGain2 only a lower one, so -3 and 99
// stand. NtcBeta does not pick the nearer value: 4000 becomes 3480 although 4143 is closer.
TEST(V6459Model, EntryChecksAdjustOnlyWhatLiesBeyondTheirBounds) {
    const struct {
        EntryCheck check;
        const char* typed;
        const char* shown; // nullptr: stands as typed
        const char* message;
    } cases[] = {
        {EntryCheck::Filter, "150", "100", "Der Wert ist zu hoch, er wird angepasst"},
        {EntryCheck::Filter, "-5", "0", "Der Wert ist zu klein, er wird angepasst"},
        {EntryCheck::Filter, "100", nullptr, nullptr},
        {EntryCheck::Filter, "0", nullptr, nullptr},
        {EntryCheck::Filter, "100,4", nullptr, nullptr},
        {EntryCheck::NtcBeta, "4143", nullptr, nullptr},
        {EntryCheck::NtcBeta, "3480", nullptr, nullptr},
        {EntryCheck::NtcBeta, "4000", "3480",
         "Der Wert darf nur 3480 oder 4143 sein, er wird angepasst"},
        {EntryCheck::SetZero, "7.49", nullptr, nullptr},
        {EntryCheck::SetZero, "7,49", nullptr, nullptr},
        {EntryCheck::SetZero, "7.6", "7.50", "Der Wert ist zu gross, er wird angepasst"},
        {EntryCheck::SetZero, "6,4", "6.50", "Der Wert ist zu klein, er wird angepasst"},
        {EntryCheck::SetGain1, "5.1", "5.00", "Der Wert ist zu gross, er wird angepasst"},
        {EntryCheck::SetGain1, "-3", nullptr, nullptr},
        {EntryCheck::SetGain2, "8.99", "9.00", "Der Wert ist zu klein, er wird angepasst"},
        {EntryCheck::SetGain2, "99", nullptr, nullptr},
        {EntryCheck::SetZero, "abc", nullptr, nullptr}, // the step refuses it
    };
    for (const auto& c : cases) {
        const std::optional<EntryAdjustment> a = adjust_entry(c.check, QString::fromUtf8(c.typed));
        if (!c.shown) {
            EXPECT_FALSE(a) << c.typed;
            continue;
        }
        // The adjustment is read through the optional below, so an empty one has to end the test
        // first.
        ASSERT_TRUE(a) << c.typed;
        EXPECT_EQ(a->text, QString::fromUtf8(c.shown)) << c.typed;
        EXPECT_EQ(a->message, QString::fromUtf8(c.message)) << c.typed;
    }
}

// The entry is multiplied by its scale, rounded with halves to even, and must fit a signed 16-bit
// word. 2.665 * 100 = 266.5 gives 266, and 2.675 * 100 = 267.5 gives 268. 327.68 * 100 is one
// beyond 32767 and is refused, as is 1e300, rather than wrapping round.
TEST(V6459Model, EntriesConvertWithEitherSeparatorAndRefuseWhatNoWordHolds) {
    const struct {
        const char* typed;
        int scale;
        std::optional<qint32> value;
    } cases[] = {
        {"7,00", 100, 700},      {"4,00", 100, 400},         {"10,00", 100, 1000},
        {"4,02", 100, 402},      {"-1000", 10, -10000},      {"-1000", 1, -1000},
        {"2.675", 100, 268},     {"2.665", 100, 266},        {"0.5", 1, 0},
        {"1.5", 1, 2},           {"327.67", 100, 32767},     {"327.68", 100, std::nullopt},
        {"-3276.8", 10, -32768}, {"40000", 1, std::nullopt}, {"abc", 1, std::nullopt},
        {"", 100, std::nullopt}, {"1e300", 1, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parameter_value(QString::fromUtf8(c.typed), c.scale), c.value)
            << c.typed << " x" << c.scale;
    // The band in the message is the word's range divided by the scale: -32768 / 100 and 32767 /
    // 100.
    EXPECT_EQ(parameter_refusal(100), QStringLiteral("Es sind nur Werte zwischen -327.68 und "
                                                     "327.67 möglich! Es wurde nichts gesendet."));
}

// The arguments are the word, its lower bound, the text value for anything below that bound, and
// the divisor. With 0 and -1, the word -5 shows as -1, not as 0. The upper bound is 16384 and
// applies before the division, so 20000 / 100 shows 163.84.
TEST(V6459Model, ReadBacksAreBoundedThenDividedInPlainDecimals) {
    EXPECT_EQ(readback_text(700, 0, -1, 100), QStringLiteral("7"));
    EXPECT_EQ(readback_text(33, 0, -1, 100), QStringLiteral("0.33"));
    EXPECT_EQ(readback_text(33, -16384, -16384, 10), QStringLiteral("3.3"));
    EXPECT_EQ(readback_text(-1000, -16384, -16384, 1), QStringLiteral("-1000"));
    EXPECT_EQ(readback_text(-5, 0, -1, 1), QStringLiteral("-1"));
    EXPECT_EQ(readback_text(-20000, -16384, -16384, 1), QStringLiteral("-16384"));
    EXPECT_EQ(readback_text(20000, 0, -1, 100), QStringLiteral("163.84"));
    // Captured words follow the same bounds with no divisor: below 0 shows -1, above 16384 shows
    // 16384.
    EXPECT_EQ(captured_text(-3), QStringLiteral("-1"));
    EXPECT_EQ(captured_text(17000), QStringLiteral("16384"));
    EXPECT_EQ(captured_text(812), QStringLiteral("812"));
}

// The expected codes lie on the straight line that gives 600 at the first reading and 6800 at the
// second. For 4.1 and 20.2 the slope is 6200 / 16.1 = 385.09, so 4 mA needs 600 - 0.1 * 385.09 =
// 561 and 20 mA needs 600 + 15.9 * 385.09 = 6723.
TEST(V6459Model, MessenCodesAndTheReadingsItRefuses) {
    using O = OutputStore::Outcome;
    // Readings from 3.5 to 5.5 and from 18.0 to 21.5 are accepted, ends included. 5.5 with 18.0
    // passes both limits, yet its 4 mA code would be 600 - 1.5 * 496 = -144, hence OutOfRange. A
    // first reading of 0 means StoreOnly whatever the second is; a second reading of 0 alone is
    // refused.
    const struct {
        double r4;
        double r20;
        O outcome;
        qint32 code4;
        qint32 code20;
    } cases[] = {
        {4.0, 20.0, O::Codes, 600, 6800},   {4.1, 20.2, O::Codes, 561, 6723},
        {4.05, 20.05, O::Codes, 581, 6781}, {3.9, 19.8, O::Codes, 639, 6878},
        {5.5, 18.0, O::OutOfRange, 0, 0},   {5.6, 20.0, O::Refused4mA, 0, 0},
        {3.4, 20.0, O::Refused4mA, 0, 0},   {3.5, 20.0, O::Codes, 788, 6800},
        {4.0, 21.6, O::Refused20mA, 0, 0},  {4.0, 17.9, O::Refused20mA, 0, 0},
        {4.0, 21.5, O::Codes, 600, 6269},   {0, 0, O::StoreOnly, 0, 0},
        {0, 20.0, O::StoreOnly, 0, 0},      {4.0, 0, O::Refused20mA, 0, 0},
    };
    for (const auto& c : cases) {
        const OutputStore s = output_store(c.r4, c.r20);
        EXPECT_EQ(s.outcome, c.outcome) << c.r4 << "/" << c.r20;
        // Codes count only with this outcome; the zeros in the other rows are not compared.
        if (c.outcome == O::Codes) {
            EXPECT_EQ(s.code4, c.code4) << c.r4 << "/" << c.r20;
            EXPECT_EQ(s.code20, c.code20) << c.r4 << "/" << c.r20;
        }
    }
}

TEST(V6459Model, ThePt100ZeroCaptureWaitsTwiceAsLongAsTheOthers) {
    QStringList commands;
    for (const v6459::CaptureStep& s : capture_steps()) {
        commands << QString::fromLatin1(s.command);
        EXPECT_EQ(s.pauseMs, QLatin1String(s.button) == QLatin1String("But_PT100min") ? 2000 : 1000)
            << s.button;
        EXPECT_EQ(QString::fromUtf8(s.sent), QStringLiteral("Sende ") + s.command);
    }
    // The list is compared in sequence, so reordering the steps fails too: A6 comes between A0 and
    // A1.
    EXPECT_EQ(commands, (QStringList{"A0", "A6", "A1", "AA", "AB", "AC", "AD"}));
}

// Zero still counts as initialised; one negative or missing word is enough to say no.
TEST(V6459Model, InitialisedOnlyWhenEveryWordReadsZeroOrMore) {
    EXPECT_TRUE(initialised({60, 3, 0}));
    EXPECT_FALSE(initialised({60, -1, 0}));
    EXPECT_FALSE(initialised({60, std::nullopt, 0})) << "a failed read is no initialised word";
    EXPECT_EQ(check_words(), (QList<int>{25, 26, 27}));
}

TEST(V6459Model, TheReadOutShowsTheRangeWordsInPh) {
    const QList<ReadoutRow>& rows = readout_rows();
    // The rows are indexed below, so a shorter table must stop the test here.
    ASSERT_EQ(rows.size(), 18);
    // Row index and word number differ, since the list leaves out words: row 12 is word 16, row 13
    // word 17 and row 14 word 23. Row 13 is divided by 100, so 1400 shows as 14, while row 14
    // shows its word undivided.
    EXPECT_EQ(readout_text(rows[12], 0), QStringLiteral("0"));
    EXPECT_EQ(readout_text(rows[13], 1400), QStringLiteral("14"));
    EXPECT_EQ(readout_text(rows[13], 17), QStringLiteral("0.17"));
    EXPECT_EQ(readout_text(rows[14], -1000), QStringLiteral("-1000"));
    QList<int> words;
    for (const ReadoutRow& r : rows)
        words << r.word;
    EXPECT_EQ(words, (QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 10, 11, 12, 13, 16, 17, 23, 24, 25, 26}));
}

// Numbers outside 0 to the given maximum move to the nearer end, while text that is no number
// gives no value at all. 12,5 rounds to the even 12, and 1e40 ends at 65535 although no integer
// type here could hold it.
TEST(OutputTolerance, APwmValueIsRoundedAndBroughtIntoItsRange) {
    using output_tolerance::pwm_value;
    EXPECT_EQ(pwm_value(QStringLiteral("9000"), 8192), 8192);
    EXPECT_EQ(pwm_value(QStringLiteral("8191"), 8192), 8191);
    EXPECT_EQ(pwm_value(QStringLiteral("-5"), 8192), 0);
    EXPECT_EQ(pwm_value(QStringLiteral("70000"), 65535), 65535);
    EXPECT_EQ(pwm_value(QStringLiteral("65534"), 65535), 65534);
    EXPECT_EQ(pwm_value(QStringLiteral("12,5"), 65535), 12);
    EXPECT_EQ(pwm_value(QStringLiteral("1e40"), 65535), 65535);
    EXPECT_EQ(pwm_value(QStringLiteral("abc"), 65535), std::nullopt);
    EXPECT_EQ(pwm_value(QString(), 65535), std::nullopt);
}

} // namespace
} // namespace v6459_model_tests
