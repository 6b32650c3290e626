#include "common/entry_checks.h"

#include <gtest/gtest.h>

TEST(EntryChecks, IsNumber) {
    EXPECT_FALSE(is_number(EntryValue{}));
    struct Case {
        const char* text;
        bool number;
    };
    const Case cases[] = {
        {"", false},      {" ", false},   {"12.5", true}, {" 7", true},     {"7 ", true},
        {"-3", true},     {"+3", true},   {".5", true},   {"5.", true},     {"1e3", true},
        {"1.2.3", false}, {"abc", false}, {"12a", false}, {"1,5", false},   {"-", false},
        {".", false},     {"inf", false}, {"nan", false}, {"1e999", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(is_number(EntryValue{QString::fromLatin1(c.text)}), c.number) << c.text;
    EXPECT_TRUE(is_number(EntryValue{4.0}));
}

TEST(EntryChecks, InRangeReplacesTheTextByItsNumber) {
    EntryValue v = QStringLiteral("5");
    EXPECT_TRUE(in_range(v, 5, 10));
    EXPECT_EQ(std::get<double>(v), 5.0);

    v = QStringLiteral("5");
    EXPECT_FALSE(in_range(v, 6, 10));
    EXPECT_EQ(std::get<double>(v), 5.0);

    v = QStringLiteral("x");
    EXPECT_FALSE(in_range(v, 0, 10));
    EXPECT_EQ(std::get<QString>(v), "x");

    EntryValue empty;
    EXPECT_FALSE(in_range(empty, 0, 10));
    EXPECT_TRUE(std::holds_alternative<std::monostate>(empty));
}

TEST(EntryChecks, ClampValue) {
    struct Case {
        EntryValue value;
        double low, high, below, above;
        qint16 expected;
    };
    const Case cases[] = {
        {QStringLiteral("12.7"), 0, 100, 0, 100, 13},
        {QStringLiteral("letters"), 0, 100, 0, 100, -1},
        {QStringLiteral("2.5"), 0, 100, 0, 100, 2},
        {QStringLiteral("3.5"), 0, 100, 0, 100, 4},
        {QStringLiteral("150"), 0, 100, 0, 100, 100},
        {QStringLiteral("-5"), 0, 100, 7, 100, 7},
        {QStringLiteral("-1"), -10, 10, 0, 0, -1},
        {EntryValue{}, 0, 100, 0, 100, -1},
        {EntryValue{42.0}, 0, 100, 0, 100, 42},
    };
    for (Case c : cases)
        EXPECT_EQ(clamp_value(c.value, c.low, c.high, c.below, c.above), c.expected);

    EntryValue v = QStringLiteral("150");
    clamp_value(v, 0, 100, 0, 100);
    EXPECT_EQ(std::get<double>(v), 150.0) << "the caller's value holds the typed number";
}
