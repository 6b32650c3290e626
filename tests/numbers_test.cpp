/*
 * Tests the conversions between doubles, scaled integers and decimal text. Two rounding rules
 * stand side by side: scale_to_int takes a half to the even neighbour, while round_half_away,
 * scale_to_int_away and the fixed and pattern formats take it away from zero. Many rows use values
 * that binary cannot hold exactly, because the result must follow the decimal form a user sees.
 * The last test covers magnitudes at or beyond the 64-bit range.
 */
#include "common/numbers.h"

#include <gtest/gtest.h>
#include <limits>

TEST(Numbers, ScaleToIntRoundsHalvesToEven) {
    struct Case {
        double value;
        int decimals;
        qint64 expected;
    };
    // 2.675 at two decimals is the half 267.5 and goes to the even 268, while 2.665 gives 266.5
    // and goes to 266. In binary 2.675 lies slightly below its decimal form, so plain scaling
    // could miss the half.
    const Case cases[] = {
        {2.5, 0, 2},        {3.5, 0, 4},   {-2.5, 0, -2},   {-3.5, 0, -4},       {2.675, 2, 268},
        {2.665, 2, 266},    {12.7, 0, 13}, {1.005, 2, 100}, {0.1 + 0.2, 1, 3},   {-0.05, 1, 0},
        {123.456, 1, 1235}, {7, 3, 7000},  {0, 2, 0},       {32767.5, 0, 32768},
    };
    for (const Case& c : cases)
        EXPECT_EQ(scale_to_int(c.value, c.decimals), c.expected)
            << c.value << " x10^" << c.decimals;
}

TEST(Numbers, AwayFromZeroRounding) {
    EXPECT_EQ(round_half_away(312.5), 313);
    EXPECT_EQ(round_half_away(-937.5), -938);
    EXPECT_EQ(round_half_away(937.49999999999994), 938); // binary noise of a computed half
    EXPECT_EQ(round_half_away(937.4), 937);
    // The same input gives 2 with scale_to_int, so the two functions are not interchangeable.
    EXPECT_EQ(scale_to_int_away(2.5, 0), 3);
}

TEST(Numbers, FormatFixedRoundsOnTheDecimalForm) {
    EXPECT_EQ(format_fixed(12.345, 2), "12.35");
    EXPECT_EQ(format_fixed(-12.345, 2), "-12.35");
    // The double nearest to 1.005 is slightly smaller than 1.005; rounding its binary value would
    // give 1.00.
    EXPECT_EQ(format_fixed(1.005, 2), "1.01");
    EXPECT_EQ(format_fixed(0.004, 2), "0.00");
    EXPECT_EQ(format_fixed(5, 0), "5");
    EXPECT_EQ(format_fixed(-0.5, 0), "-1");
    EXPECT_EQ(format_fixed(20, 3), "20.000");
}

TEST(Numbers, FormatParts) {
    EXPECT_EQ(format_parts(1234, 2), "12.34");
    // The count is padded with zeros up to the decimals, and the sign survives although the whole
    // part is 0.
    EXPECT_EQ(format_parts(-5, 2), "-0.05");
    EXPECT_EQ(format_parts(7, 0), "7");
    EXPECT_EQ(format_parts(-1000, 1), "-100.0");
}

TEST(Numbers, FormatPlainIsTheShortestDecimalForm) {
    // No exponent, no trailing zeros and no sign on zero: 100000.0 stays 100000 and -0.0 becomes
    // 0. The sum 0.1 + 0.2 must lose its binary tail and read 0.3.
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {-1999 / 100.0, "-19.99"},
        {100.0, "100"},
        {0.5, "0.5"},
        {1 / 1000.0, "0.001"},
        {1999 / 2.0, "999.5"},
        {0.0, "0"},
        {-0.0, "0"},
        {0.1 + 0.2, "0.3"},
        {100000.0, "100000"},
        {-1000.0, "-1000"},
        {2147483647.5, "2147483647.5"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(format_plain(c.value), QString::fromUtf8(c.text)) << c.value;
}

TEST(Numbers, FormatPatternShowsTheDigitsThePatternAsks) {
    struct Case {
        double value;
        const char* pattern;
        const char* expected;
    };
    // After the point, places up to the last 0 are always filled and a # beyond it drops out when
    // empty: 4 is 4.500-style full only with a 0, and plain 4 in ###0.#. Before the point #.##
    // omits the zero of 0.5, yet 0 itself still shows as 0. A value that rounds to zero loses its
    // minus.
    const Case cases[] = {
        {0, "##0.#0", "0.00"},
        {100, "##0.#0", "100.00"},
        {12.5, "##0.#0", "12.50"},
        {-1.005, "##0.#0", "-1.01"},
        {4.5, "0.###0", "4.5000"},
        {20.12345, "0.###0", "20.1235"},
        {4.5, "0.##0", "4.500"},
        {100.5, "###0.0", "100.5"},
        {98.5, "###0.0", "98.5"},
        {4, "####0", "4"},
        {2095000, "####0", "2095000"},
        {3800.5, "####0", "3801"},
        {-3800.5, "####0", "-3801"},
        {1000, "#####0.#0", "1000.00"},
        {4, "###0.#", "4"},
        {4.25, "###0.#", "4.3"},
        {0.5, "#.##", ".5"},
        {0, "#.##", "0"},
        {7, "000", "007"},
        {-0.001, "##0.#0", "0.00"},
        {123.456, "0.#", "123.5"},
        {0.04, "0.#", "0"},
        // Beyond a 64-bit count of the decimals.
        {1e20, "#.000", "100000000000000000000.000"},
        {-1e20, "#.000", "-100000000000000000000.000"},
        {9.3e15, "#.000", "9300000000000000.000"},
        {-9.3e15, "0.#0", "-9300000000000000.00"},
        {-1e30, "####0", "-1000000000000000019884624838656"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(format_pattern(c.value, QString::fromLatin1(c.pattern)),
                  QString::fromLatin1(c.expected))
            << c.value << " " << c.pattern;
}

// A float a module sends can lie far beyond what a 64-bit count of its
// decimals holds; it is shown as the number it is, never as the largest count
// nor with a doubled sign.
TEST(Numbers, HugeValuesKeepTheirOwnDigits) {
    EXPECT_EQ(format_fixed(1e20, 2), "100000000000000000000.00");
    EXPECT_EQ(format_fixed(-9.3e15, 3), "-9300000000000000.000");
    // The smallest qint64 has no positive counterpart in that type, so its magnitude cannot be had
    // by plain negation.
    EXPECT_EQ(format_parts(std::numeric_limits<qint64>::min(), 2), "-92233720368547758.08");
    EXPECT_EQ(format_parts(std::numeric_limits<qint64>::max(), 0), "9223372036854775807");
}
