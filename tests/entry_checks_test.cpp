/*
 * Pins down which entries count as numbers and how a number is held against limits. An entry is
 * empty, a text or a double; is_number only judges it, while in_range and clamp_value also write
 * the parsed number back into the caller's variable. A test that wants to start from text again
 * must therefore assign the text anew.
 */
#include "common/entry_checks.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

TEST(EntryChecks, IsNumber) {
    EXPECT_FALSE(is_number(EntryValue{}));
    struct Case {
        const char* text;
        bool number;
    };
    // Blanks around a number are allowed, and one point or comma may lead, sit inside or end it,
    // but a second separator of either kind refuses the text. 1e999 is refused because it
    // overflows a double.
    const Case cases[] = {
        {"", false},      {" ", false},   {"12.5", true},   {" 7", true},     {"7 ", true},
        {"-3", true},     {"+3", true},   {".5", true},     {"5.", true},     {"1e3", true},
        {"1.2.3", false}, {"abc", false}, {"12a", false},   {"1,5", true},    {"-", false},
        {".", false},     {"inf", false}, {"nan", false},   {"1e999", false}, {",5", true},
        {"5,", true},     {",", false},   {"1,2,3", false}, {"1.2,3", false}, {"1,000.5", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(is_number(EntryValue{QString::fromLatin1(c.text)}), c.number) << c.text;
    EXPECT_TRUE(is_number(EntryValue{4.0}));
    // The comma stands for the point: the same number.
    EXPECT_EQ(entry_number(EntryValue{QStringLiteral("-12,25")}), -12.25);
    EntryValue v = QStringLiteral("2,5");
    EXPECT_EQ(clamp_value(v, 0, 10, 0, 10), 2);
    EXPECT_EQ(std::get<double>(v), 2.5);
}

TEST(EntryChecks, ALongTextIsJudgedAtOnce) {
    // The longest text a field holds without a limit of its own, in every
    // part of the grammar where a refused text could be tried at many splits.
    const qsizetype n = 32766;
    const QString digits(n, QLatin1Char('1'));
    const QString blanks(n, QLatin1Char(' '));
    struct Case {
        QString text;
        bool number;
    };
    // In the first seven the letter at the very end refuses the text, so the whole run must be
    // read before the answer is known. The last two are numbers: thousands of leading or trailing
    // zeros do not overflow.
    const Case cases[] = {
        {digits + QLatin1Char('x'), false},
        {QStringLiteral("1.") + digits + QLatin1Char('x'), false},
        {QLatin1Char('.') + digits + QLatin1Char('x'), false},
        {QStringLiteral("1e") + digits + QLatin1Char('x'), false},
        {blanks + QLatin1Char('x'), false},
        {QLatin1Char('1') + blanks + QLatin1Char('x'), false},
        {digits + QLatin1Char('.') + digits + QStringLiteral("e1x"), false},
        {QString(n, QLatin1Char('0')) + QStringLiteral("1.5"), true},
        {QStringLiteral("2.") + QString(n, QLatin1Char('0')) + blanks, true},
    };
    QElapsedTimer clock;
    clock.start();
    for (int round = 0; round < 5; ++round)
        for (const Case& c : cases)
            EXPECT_EQ(is_number(EntryValue{c.text}), c.number) << c.text.left(40).toStdString();
    // A pattern that tries every split takes about half a second for each of
    // these; a linear one a fraction of a millisecond.
    EXPECT_LT(clock.elapsed(), 1000) << "45 checks of long texts";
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
        // below and above are what comes back past a limit, not the limits themselves: -5 under
        // low 0 yields below, here 7.
        double low, high, below, above;
        qint16 expected;
    };
    // Halves round to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. An entry that is no
    // number gives -1, which a typed -1 within its limits gives too.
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
    // Each case is copied, since clamp_value writes into its argument and the table is const.
    for (Case c : cases)
        EXPECT_EQ(clamp_value(c.value, c.low, c.high, c.below, c.above), c.expected);

    EntryValue v = QStringLiteral("150");
    clamp_value(v, 0, 100, 0, 100);
    EXPECT_EQ(std::get<double>(v), 150.0) << "the caller's value holds the typed number";
}
