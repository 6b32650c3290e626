#include "common/two_point.h"

#include <gtest/gtest.h>

TEST(TwoPoint, CodeForATargetFromTwoReadings) {
    // Driven with 1000 and 5000, the meter read 4.1 and 20.2 mA.
    const auto c4 = two_point_code(1000, 5000, 4.1, 20.2, 4.0);
    const auto c20 = two_point_code(1000, 5000, 4.1, 20.2, 20.0);
    ASSERT_TRUE(c4 && c20);
    EXPECT_NEAR(*c4, 1000 + (4.0 - 4.1) * 4000 / 16.1, 1e-9);
    EXPECT_NEAR(*c20, 1000 + (20.0 - 4.1) * 4000 / 16.1, 1e-9);
    EXPECT_DOUBLE_EQ(*two_point_code(1000, 5000, 4, 20, 4), 1000);
}

TEST(TwoPoint, EqualReadingsGiveNoCode) {
    EXPECT_FALSE(two_point_code(1000, 5000, 12.0, 12.0, 4.0));
}

TEST(TwoPoint, CodesAreRoundedAndBounded) {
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
