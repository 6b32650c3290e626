/*
 * Checks the arithmetic behind calibrating and opening a V6281 or V5173, using plain values and no
 * instrument. Entered readings, times, gains and serial numbers are turned into words, and words
 * found in an instrument are turned into text or repaired. The rows concentrate on rounding, on
 * the ends of each accepted range and on values that must give no word. Several tests join the two
 * directions, so that a value accepted on entry is also accepted or shown unchanged later.
 */
#include "instruments/display/calibration_5173.h"
#include "instruments/display/calibration_6281.h"

#include <gtest/gtest.h>

namespace {

using CorrectionOutcome = OutputCorrection::Outcome;

// The line through both readings is solved for 1 mA and 20 mA. For readings 1.5 and 21.0 above
// 0x220 one mA is 31000 / 19.5 = 1589.7 steps, so the codes are 27000 - 0.5 x 1589.7 = 26205 and
// 58000 - 1589.7 = 56410. Equal readings give no slope to divide by and need an outcome of their
// own.
TEST(OutputCorrection6281, CodesFromTwoReadingsBySetPointsOfTheFirmware) {
    const struct {
        qint32 firmware;
        double low, high;
        CorrectionOutcome outcome;
        qint32 at1mA, at20mA;
    } cases[] = {
        // Above 0x220: set points 27000/58000.
        {0x221, 1.5, 21.0, CorrectionOutcome::Codes, 26205, 56410},
        {0x930, 1.0, 20.0, CorrectionOutcome::Codes, 27000, 58000},
        // 0x220 and below: 8300/17500.
        {0x220, 1.0, 20.0, CorrectionOutcome::Codes, 8300, 17500},
        {0x210, 1.5, 21.0, CorrectionOutcome::Codes, 8064, 17028},
        // A reading span of 20 mA gives whole codes: 8300 + 0.5 x 460.
        {0x210, 0.5, 20.5, CorrectionOutcome::Codes, 8530, 17270},
        // Ties go to the even code: 8012.5 -> 8012 and 18937.5 -> 18938.
        {0x210, 1.5, 17.5, CorrectionOutcome::Codes, 8012, 18938},
        {0x221, 12.0, 12.0, CorrectionOutcome::EqualReadings, 0, 0},
        {0x210, 0.0, 0.0, CorrectionOutcome::EqualReadings, 0, 0},
        // Readings that would need a code beyond 65535 or below 0.
        {0x221, 1.0, 1.5, CorrectionOutcome::OutOfRange, 0, 0},
        {0x210, 19.0, 20.0, CorrectionOutcome::OutOfRange, 0, 0},
    };
    for (const auto& c : cases) {
        const OutputCorrection r = output_correction(output_set_points(c.firmware), c.low, c.high);
        EXPECT_EQ(r.outcome, c.outcome) << c.low << " " << c.high;
        // The codes mean something only for the outcome Codes; otherwise the zeros in the table
        // are fillers.
        if (c.outcome == CorrectionOutcome::Codes) {
            EXPECT_EQ(r.lowCode, c.at1mA) << c.low << " " << c.high;
            EXPECT_EQ(r.highCode, c.at20mA) << c.low << " " << c.high;
        }
    }
}

TEST(OutputCorrection6281, SetPointsChangeAbove0x220) {
    EXPECT_EQ(output_set_points(0x220).low, 8300);
    EXPECT_EQ(output_set_points(0x220).high, 17500);
    EXPECT_EQ(output_set_points(0x220).span(), 9200);
    EXPECT_EQ(output_set_points(0x221).low, 27000);
    EXPECT_EQ(output_set_points(0x221).high, 58000);
    EXPECT_EQ(output_set_points(0x221).span(), 31000);
    EXPECT_EQ(output_set_points(-1).low, 8300); // an erased version word
}

// One step is 0.065536 s, so 326 s is 4974.36 steps and becomes 4974. Truncation alone would lose
// a step on a rounded text: 0.1966 / 0.065536 is 2.9999, yet it has to give 3. The loop below
// proves this for every word from 1 to 4974.
TEST(MinimumTime6281, SecondsToStepsTruncated) {
    const struct {
        double seconds;
        qint32 word;
        const char* shown; // the word's time, four decimals
    } cases[] = {
        {326.0, 4974, "325.9761"},
        {0.1, 1, "0.0655"},
        {0.65536, 10, "0.6554"},
        // Typed as shown, a whole number of steps keeps its number.
        {0.131072, 2, "0.1311"},
        {0.1966, 3, "0.1966"}, // 3 steps are 0.196608 s
        {10.0, 152, "9.9615"},
        {153 * kMinimumTimeStep, 153, "10.0270"},
    };
    // A time left as the box shows it keeps its word.
    for (qint32 word = 1; word <= 4974; ++word)
        EXPECT_EQ(minimum_time_word(minimum_time_text(word * kMinimumTimeStep).toDouble()), word);
    for (const auto& c : cases) {
        const qint32 word = minimum_time_word(c.seconds);
        EXPECT_EQ(word, c.word) << c.seconds;
        EXPECT_EQ(minimum_time_text(word * kMinimumTimeStep), QString::fromUtf8(c.shown))
            << c.seconds;
    }
}

// The word is the gain in hundredths and must lie between 1 and 1000 after rounding. 0.005 becomes
// 0.5, rounds to the even 0 and is refused, while 0.015 becomes 1.5 and gives 2. 1e300 must give
// no word, as converting it to an integer would be undefined.
TEST(SecondRangeGain6281, EntryTakesExactlyWhatTheOpeningKeeps) {
    const struct {
        double gain;
        std::optional<qint32> word;
    } cases[] = {
        {1.0, 100},          {0.01, 1},
        {10.0, 1000},        {10.01, std::nullopt},
        {0.0, std::nullopt}, {-1.0, std::nullopt},
        {2.345, 234}, // half to even
        {2.355, 236},        {0.005, std::nullopt},
        {0.015, 2},          {1e300, std::nullopt},
    };
    for (const auto& c : cases) {
        const std::optional<qint32> word = second_range_gain_word(c.gain);
        EXPECT_EQ(word, c.word) << c.gain;
        // Ties entry to opening: a gain accepted here must not be rejected when the word is next
        // read.
        if (word) {
            EXPECT_TRUE(second_range_gain_valid(*word)) << c.gain;
        }
    }
    EXPECT_FALSE(second_range_gain_valid(0));
    EXPECT_FALSE(second_range_gain_valid(1001));
}

TEST(Serial6281, UnsignedSixteenBits) {
    EXPECT_EQ(serial_text(-1), QStringLiteral("65535"));
    EXPECT_EQ(serial_text(-32768), QStringLiteral("32768"));
    EXPECT_EQ(serial_text(4711), QStringLiteral("4711"));
    // The range is applied to the rounded number: -0.4 rounds to 0 and is taken, 65535.6 rounds to
    // 65536 and is refused. A typed -1 is refused too, although the stored word -1 is shown as
    // 65535.
    const struct {
        double typed;
        std::optional<qint32> word;
    } cases[] = {
        {0, 0},
        {65535, 65535},
        {40000, 40000},
        {12.5, 12}, // halves to even
        {13.5, 14},
        {-0.4, 0},
        {-1, std::nullopt},
        {65535.6, std::nullopt},
        {65536, std::nullopt},
        {1e12, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(serial_word(c.typed), c.word) << c.typed;
}

TEST(Firmware6281, OneDigitPerHexadecimalDigit) {
    EXPECT_EQ(firmware_label(0x210), QStringLiteral("FW: V2.10"));
    EXPECT_EQ(firmware_label(0x931), QStringLiteral("FW: V9.31"));
    EXPECT_EQ(firmware_label(0x107), QStringLiteral("FW: V1.07"));
    // Each hexadecimal digit is printed as a decimal number, so A and B become 10 and 11.
    EXPECT_EQ(firmware_label(0x1AB), QStringLiteral("FW: V1.1011"));
}

// Defaults for erased words depend on the kind of point: words 2 to 5 belong to zero points and
// words 6 to 9 to full-scale points.
TEST(Opening6281, ErasedAndOutOfRangeWordsAreRepaired) {
    EXPECT_EQ(erased_calibration_default(2), 400);
    EXPECT_EQ(erased_calibration_default(5), 400);
    EXPECT_EQ(erased_calibration_default(6), 15000);
    EXPECT_EQ(erased_calibration_default(9), 15000);
    const struct {
        int word;
        qint32 value, repaired;
    } cases[] = {
        {19, 10000, 9999}, {19, -2000, -1999}, {20, 9999, 9999}, {20, -1999, -1999},
        {21, 2001, 2000},  {22, -1, 0},        {21, 400, 400},   {23, 1001, 1000},
        {23, -1, 1000},    {23, 0, 0},         {27, 65, 4},      {27, -1, 4},
        {27, 64, 64},      {27, 0, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(repaired_at_opening(c.word, c.value), c.repaired) << c.word << " " << c.value;
}

// An empty result means that the word stays as it is and needs no write. Unlike the V6281's
// limits, a value outside is replaced by a default and not by the nearest bound: 12000 in word 10
// becomes 0, not 9999.
TEST(Opening5173, OnlyWordsOutsideTheirRangeAreRewritten) {
    const struct {
        int word;
        qint32 value;
        std::optional<qint32> repaired;
    } cases[] = {
        {10, 12000, 0},
        {11, -2000, 0},
        {10, 9999, std::nullopt},
        {11, -1999, std::nullopt},
        {12, 5000, std::nullopt},
        {13, 5001, 5},
        {12, -1, 5},
        {20, 0, 8},
        {20, 65, 8},
        {20, 1, std::nullopt},
        {20, 64, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(repair_5173(c.word, c.value), c.repaired) << c.word << " " << c.value;
}

TEST(Version5173, HexadecimalDigitsReadAsHundredths) {
    // Zeros at the end are dropped, so 0x110 reads 1.1 and 0x200 reads 2. A decimal 100 is 0x64
    // and reads .64. A digit above 9 has no such reading, so the raw word is shown.
    const struct {
        qint32 word;
        const char* text;
    } cases[] = {
        {0x106, "1.06"}, {100, ".64"},      {0x110, "1.1"}, {0x200, "2"},
        {0x0, "0"},      {0x1999, "19.99"}, {-1, "0xFFFF"}, {0x10A, "0x10A"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(version_text_5173(c.word), QString::fromUtf8(c.text)) << c.word;
}

TEST(Serial5173, ProposalIsTheNumberAfterTheLastUsed) {
    using O = SerialProposal::Outcome;
    // A missing or too small number starts the count at 101, while text that is no number is
    // reported and not replaced. 3000 is the last number given: 2999 still leads to it, 3000
    // itself ends the series.
    const struct {
        std::optional<QString> stored;
        O outcome;
        int number;
    } cases[] = {
        {std::nullopt, O::Next, 101},
        {QStringLiteral("100"), O::Next, 101},
        {QStringLiteral("2500"), O::Next, 2501},
        {QStringLiteral(" 2999 "), O::Next, 3000},
        {QStringLiteral("3000"), O::Exhausted, 0},
        {QStringLiteral("4000"), O::Exhausted, 0},
        {QStringLiteral("5"), O::Next, 101},
        {QStringLiteral("-7"), O::Next, 101},
        {QStringLiteral("abc"), O::Unreadable, 0},
        {QStringLiteral(""), O::Unreadable, 0},
    };
    for (const auto& c : cases) {
        const SerialProposal p = propose_serial(c.stored);
        EXPECT_EQ(p.outcome, c.outcome) << c.stored.value_or("(none)").toStdString();
        EXPECT_EQ(p.number, c.number) << c.stored.value_or("(none)").toStdString();
    }
    // Both ends count as serial numbers, including 100, which is never proposed itself.
    for (qint32 v : {100, 3000, 1234})
        EXPECT_TRUE(has_serial_5173(v)) << v;
    for (qint32 v : {99, 3001, -1, 0})
        EXPECT_FALSE(has_serial_5173(v)) << v;
}

TEST(Serial5173, TheStoredNumberNeverGoesBack) {
    EXPECT_EQ(serial_to_store(std::nullopt, 101), 101);
    // The larger number wins, so entering an older serial such as 150 does not make numbers up to
    // 2000 available again. An unreadable entry cannot be compared and gives way to the new
    // number.
    EXPECT_EQ(serial_to_store(QStringLiteral("2000"), 150), 2000);
    EXPECT_EQ(serial_to_store(QStringLiteral("2000"), 2001), 2001);
    EXPECT_EQ(serial_to_store(QStringLiteral("abc"), 150), 150);
}

} // namespace
