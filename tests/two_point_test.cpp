/*
 * Checks the arithmetic that turns meter readings into corrected output codes: a straight line
 * through two readings, the rounding and bounding of a code, and a three-point form for -500, 0
 * and 500 mV.
 */
#include "common/two_point.h"

#include "common/numbers.h"

#include <gtest/gtest.h>

TEST(TwoPoint, CodeForATargetFromTwoReadings) {
    // Driven with 1000 and 5000, the meter read 4.1 and 20.2 mA.
    const auto c4 = two_point_code(1000, 5000, 4.1, 20.2, 4.0);
    const auto c20 = two_point_code(1000, 5000, 4.1, 20.2, 20.0);
    ASSERT_TRUE(c4 && c20);
    // The line rises 4000 / 16.1 = 248.4 codes per mA, so 4.0 mA needs about 975.2 and 20.0 mA
    // about 4950.3.
    EXPECT_NEAR(*c4, 1000 + (4.0 - 4.1) * 4000 / 16.1, 1e-9);
    EXPECT_NEAR(*c20, 1000 + (20.0 - 4.1) * 4000 / 16.1, 1e-9);
    EXPECT_DOUBLE_EQ(*two_point_code(1000, 5000, 4, 20, 4), 1000);
}

TEST(TwoPoint, EqualReadingsGiveNoCode) {
    // The slope divides by the difference of the readings, which is zero here.
    EXPECT_FALSE(two_point_code(1000, 5000, 12.0, 12.0, 4.0));
}

TEST(TwoPoint, CodesAreRoundedAndBounded) {
    // Bounds apply after rounding: -0.4 becomes 0 and is taken, 65535.5 becomes 65536 and is
    // refused. halfEven settles ties only: 26204.5 gives 26204 with it and 26205 without.
    const struct {
        double code;
        bool halfEven;
        std::optional<qint32> want;
    } cases[] = {
        {26204.5, true, 26204},        {26205.5, true, 26206},
        {26204.5, false, 26205},       {-0.4, true, 0},
        {-0.6, true, std::nullopt},    {65535.4, true, 65535},
        {65535.5, true, std::nullopt}, {70000, true, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(dac_code(c.code, c.halfEven), c.want) << c.code;
    EXPECT_EQ(dac_code(-5, true, -32768, 32767), -5);
}

// k is the code change per 500 mV, negative for a falling output. Each half has its own slope, and
// the middle point uses the lower one: readings of -420 and -50 give 1825 / 370 = 4.93 codes per
// mV, so 250 - 80 * 4.93 is -145 and 2075 + 50 * 4.93 is 2322.
TEST(TwoPoint, ThreePointVoltageCodes) {
    const ThreePoints mod00{250, 2075, 3900};
    const ThreePoints mod01{500, 4150, 7800};
    const ThreePoints falling{46000, 32000, 19000};
    const struct {
        ThreePoints nominal;
        double k;
        ThreePoints readings;
        std::array<qint64, 3> want;
    } cases[] = {
        {mod00, 1825, {-498.0, 1.0, 502.0}, {243, 2071, 3893}},
        {mod01, 3650, {-498.0, 1.0, 502.0}, {485, 4143, 7785}},
        {mod00, 1825, {-500, 0, 500}, {250, 2075, 3900}},
        {mod00, 1825, {-420, -50, 580}, {-145, 2322, 3668}},
        // The -500 mV code lands on 67.5 (by the slope first a hair below):
        // the decimal rounding takes it as the half and goes to the even 68.
        {mod00, 1825, {-457, -27, 500}, {68, 2190, 3900}},
        {falling, -13500, {-500, 0, 500}, {46000, 32000, 19000}},
        {falling, -13500, {-510, 2, 495}, {45736, 32053, 18863}},
    };
    for (const auto& c : cases) {
        const auto codes = correct_pwm_three_point(c.nominal, c.k, c.readings);
        ASSERT_TRUE(codes) << c.readings[0];
        for (std::size_t p = 0; p < 3; ++p)
            EXPECT_EQ(round_half_even((*codes)[p]), c.want[p]) << c.readings[0] << " point " << p;
    }
}

TEST(TwoPoint, ThreePointWithoutASpanGivesNoCodes) {
    const ThreePoints nominal{250, 2075, 3900};
    // One half without a span, lower or upper, refuses all three codes.
    EXPECT_FALSE(correct_pwm_three_point(nominal, 1825, {0, 0, 500}));
    EXPECT_FALSE(correct_pwm_three_point(nominal, 1825, {-500, 0, 0}));
}
