/*
 * Checks the load-cell arithmetic and rules as plain functions, without a window, a link or shared
 * state. The values follow the calibration: 22-bit counts split into words and joined again,
 * nominal output codes and their two-point correction, the extrapolated input maximum, and the
 * rules for range points. Expected numbers are written out, so a changed bound or rounding shows
 * up here. Where a function returns an optional, an empty one means there is no value to use or
 * nothing to change.
 */
#include "instruments/loadcell/loadcell_model.h"

#include <gtest/gtest.h>

// The using-directive below stays in this file's own namespace, so that it
// makes no name ambiguous in the test files compiled together with this one.
namespace loadcell_model_tests {

using namespace loadcell;

TEST(LoadCellModel, Join22BitWords) {
    // The low word counts as unsigned even when it is read as negative: -2152 stands for 63384,
    // and 31 * 65536 + 63384 = 2095000.
    EXPECT_EQ(join_adc22(-2152, 31), 2095000);
    EXPECT_EQ(join_adc22(4464, 1), 70000);
    EXPECT_EQ(join_adc22(63384, 31), 2095000) << "the low word as an unsigned pattern";
    EXPECT_EQ(join_adc22(-1, -1), -1);
}

TEST(LoadCellModel, Split22BitValues) {
    const struct {
        qint32 value;
        qint32 low;
        qint32 high;
    } cases[] = {
        {2097151, 0xFFFF, 31},
        {1570000, 62672, 23},
        {2095000, 63384, 31},
        {70000, 4464, 1},
        {0, 0, 0},
        {-1, 0xFFFF, -1},
    };
    for (const auto& c : cases) {
        // The split gives the low word as 0 to 65535 and leaves the sign to the high word: -1
        // becomes 0xFFFF and -1, and -65536 + 65535 joins to -1 again.
        const Adc22Words w = split_adc22(c.value);
        EXPECT_EQ(w.low, c.low) << c.value;
        EXPECT_EQ(w.high, c.high) << c.value;
        EXPECT_EQ(join_adc22(w.low, w.high), c.value) << c.value;
    }
}

TEST(LoadCellModel, NominalCodesByTarget) {
    const struct {
        Hardware hardware;
        Software software;
        qint32 low;
        qint32 high;
    } cases[] = {
        {Hardware::V03, Software::V100, 50, 900},
        {Hardware::V03, Software::V101, 50, 900},
        {Hardware::V03, Software::V200, 200, 3800},
        {Hardware::V05, Software::V100, 200, 3800},
        {Hardware::V05, Software::V200, 200, 3800},
        {Hardware::V08_12Bit, Software::V101, 200, 15200},
        {Hardware::V08_22Bit, Software::V100, 200, 15200},
    };
    // Hardware alone does not settle the codes: V03 has 50 and 900 with V100 and V101, but 200 and
    // 3800 with V200.
    for (const auto& c : cases) {
        const OutputSetPoints p = nominal_dac_codes({c.hardware, c.software});
        EXPECT_EQ(p.low, c.low);
        EXPECT_EQ(p.high, c.high);
    }
}

TEST(LoadCellModel, OutputCorrection) {
    using O = DacCorrection::Outcome;
    const OutputSetPoints hw03{50, 900}, hw05{200, 3800}, hw08{200, 15200};
    const struct {
        OutputSetPoints nominal;
        double i4;
        double i20;
        O outcome;
        qint32 low;
        qint32 high;
    } cases[] = {
        {hw03, 4.0, 20.0, O::Codes, 50, 900},
        {hw05, 4.0, 20.0, O::Codes, 200, 3800},
        {hw05, 4.1, 19.9, O::Codes, 177, 3823},
        {hw08, 4.1, 20.2, O::Codes, 107, 15014},
        {hw05, 4.1, 20.2, O::Codes, 178, 3755},
        {hw05, 3.5, 19.5, O::Codes, 312, 3912}, // 312.5 and 3912.5: halves to even
        {hw05, 3.0, 23.0, O::Codes, 380, 3260}, // both bounds taken
        {hw05, 2.99, 20.0, O::Refused4mA, 0, 0},
        {hw05, 5.51, 20.0, O::Refused4mA, 0, 0},
        {hw05, 0, 0, O::Refused4mA, 0, 0}, // nothing entered
        {hw05, 4.0, 17.99, O::Refused20mA, 0, 0},
        {hw05, 4.0, 23.01, O::Refused20mA, 0, 0},
        {hw08, 5.5, 18.0, O::OutOfRange, 0, 0}, // -1600 would go out wrapped
    };
    for (const auto& c : cases) {
        // Codes per mA come from the two measured currents, and each code moves by its own error.
        // For 200 and 3800 with 4.1 and 19.9 mA that is 3600 / 15.8 = 227.8 per mA, so 0.1 mA
        // shifts them by 22.8 to 177 and 3823.
        const DacCorrection d = correct_dac_two_point(c.nominal, c.i4, c.i20);
        EXPECT_EQ(d.outcome, c.outcome) << c.i4 << " " << c.i20;
        // A refused row has no codes to compare; its zeros only fill the table.
        if (c.outcome == O::Codes) {
            EXPECT_EQ(d.low, c.low) << c.i4 << " " << c.i20;
            EXPECT_EQ(d.high, c.high) << c.i4 << " " << c.i20;
        }
    }
    // 5.5 and 18.0 are taken too; their low code falls below 0, which is refused.
    EXPECT_EQ(correct_dac_two_point(hw05, 5.5, 18.0).outcome, O::OutOfRange);
    EXPECT_EQ(correction_refusal(O::Refused4mA)->title, QStringLiteral("Fehler Wert 4mA"));
    EXPECT_EQ(correction_refusal(O::Refused20mA)->title, QStringLiteral("Fehler Wert 20mA"));
    EXPECT_TRUE(correction_refusal(O::OutOfRange)->text.contains(QStringLiteral("65535")));
    EXPECT_FALSE(correction_refusal(O::Codes));
}

TEST(LoadCellModel, Extrapolation) {
    // The span above the minimum grows with the ratio of end weight to reference weight: 234 +
    // (2000 - 234) * 50 / 10 = 9064.
    EXPECT_EQ(extrapolate_adc_max(234, 2000, 10, 50), 9064);
    EXPECT_EQ(extrapolate_adc_max(70000, 570000, 10, 30), 1570000);
    EXPECT_EQ(extrapolate_adc_max(234, 2000, 10, 10), 2000) << "end weight = reference weight";
    EXPECT_EQ(extrapolate_adc_max(234, 234, 10, 50), 234) << "raw = minimum";
    EXPECT_EQ(extrapolate_adc_max(100, 101, 2, 1), 100) << "100.5: halves to even";
    // Each of the four arguments is zero once, and one zero is enough to give no result.
    EXPECT_FALSE(extrapolate_adc_max(0, 2000, 10, 50));
    EXPECT_FALSE(extrapolate_adc_max(234, 0, 10, 50));
    EXPECT_FALSE(extrapolate_adc_max(234, 2000, 0, 50));
    EXPECT_FALSE(extrapolate_adc_max(234, 2000, 10, 0));
    // The span of 2097150 would be multiplied by 100 million.
    EXPECT_FALSE(extrapolate_adc_max(1, 2097151, 0.001, 100000)) << "beyond 32 bits";
}

TEST(LoadCellModel, ConfigurationWordKeepsOtherBits) {
    EXPECT_EQ(configuration_word(0, false, false, false), 0);
    EXPECT_EQ(configuration_word(0, true, false, false), 1);
    EXPECT_EQ(configuration_word(0, false, true, true), 6);
    // The three flags own bits 0 to 2, which are cleared as well as set; 0x100 belongs to none of
    // them and must survive.
    EXPECT_EQ(configuration_word(0x107, false, false, false), 0x100);
    EXPECT_EQ(configuration_word(0x100, true, true, false), 0x103);
}

TEST(LoadCellModel, TargetsDecideTheOfferedSteps) {
    EXPECT_FALSE(offers_middle_capture(Hardware::V03));
    EXPECT_TRUE(offers_middle_capture(Hardware::V05));
    EXPECT_TRUE(offers_middle_capture(Hardware::V08_22Bit));
    EXPECT_FALSE(offers_raw_data(Software::V100));
    EXPECT_TRUE(offers_raw_data(Software::V101));
    EXPECT_EQ(adc_max(Hardware::V03), 32767);
    EXPECT_EQ(adc_max(Hardware::V05), 4095);
    EXPECT_EQ(adc_max(Hardware::V08_12Bit), 4095);
    // The same limit as high word 31 with low word 0xFFFF.
    EXPECT_EQ(adc_max(Hardware::V08_22Bit), 2097151);
}

TEST(LoadCellModel, FirmwareText) {
    // Zero gives dashes instead of a version. Other numbers are hundredths, with trailing zeros
    // dropped: 200 becomes "2", not "2.00".
    EXPECT_EQ(firmware_text(0), QStringLiteral("----"));
    EXPECT_EQ(firmware_text(101), QStringLiteral("1.01"));
    EXPECT_EQ(firmware_text(200), QStringLiteral("2"));
    EXPECT_EQ(firmware_text(102), QStringLiteral("1.02"));
}

TEST(LoadCellRangeRule, GapRuleMovesAwayFromTheOtherPoint) {
    const struct {
        qint32 point;
        qint32 other;
        std::optional<qint32> moved;
    } cases[] = {
        {9950, 9900, 10050},   // above: +100
        {9950, 10000, 9850},   // below: -100
        {10000, 10000, 10100}, // equal counts as above
        {9901, 10000, 9801},   // 99 under: a gap of 199 afterwards
        {5000, 10000, std::nullopt}, {9900, 10000, std::nullopt}, // exactly 1 %: enough
    };
    for (const auto& c : cases) {
        // Compares the optionals themselves, so a point already far enough away must come back
        // empty, not as its old value.
        EXPECT_EQ(range::gap_point(c.point, c.other), c.moved) << c.point << " " << c.other;
        if (c.moved) {
            // Moving 100 away from the other point adds to the distance already there, so even two
            // equal points end up 100 apart.
            EXPECT_GE(std::abs(*c.moved - c.other), range::kGap);
        }
    }
}

TEST(LoadCellRangeRule, TarePercent) {
    // The share of the span from minimum to maximum: 3890 - 234 = 3656 counts are 100 %, and 100
    // lies 134 counts under the minimum, about -3.7 %.
    EXPECT_DOUBLE_EQ(*range::tare_percent(3890, 234, 3890), 100.0);
    EXPECT_DOUBLE_EQ(*range::tare_percent(234, 234, 3890), 0.0);
    EXPECT_LT(*range::tare_percent(100, 234, 3890), 0.0) << "below the minimum: negative";
    // Minimum and maximum are equal, which leaves no span to divide by.
    EXPECT_FALSE(range::tare_percent(500, 234, 234));
    // Both ends of the signed 16-bit range still fit; one step beyond either does not.
    EXPECT_TRUE(range::fits_word(32767));
    EXPECT_TRUE(range::fits_word(-32768));
    EXPECT_FALSE(range::fits_word(32768));
    EXPECT_FALSE(range::fits_word(-32769));
}

} // namespace loadcell_model_tests
