/*
 * Checks the arithmetic behind the limit dialogs without a window or an instrument: decimals,
 * response time steps, inversion bits and the checking of typed numbers. For the latter, a
 * LimitScale and a set of texts become a limit or hysteresis rule, and evaluate_number() applies
 * that rule to a typed string. The outcome carries the verdict, the whole display parts to store
 * and the text to show, which must agree with each other.
 */
#include "dialogs/limit_rules.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

using Outcome = NumberCheck::Outcome;
// The word width also decides how a device type is read: the 16-bit rules know decimal model
// numbers, the 32-bit rules hexadecimal ones.
constexpr auto W16 = LimitWords::Bits16;
constexpr auto W32 = LimitWords::Bits32;

// Covers the three sources of decimals: the pH or mV mode, bits 0 and 1 of the flags word, and the
// range code in bits 4 to 6 of the option word. 0xFF8F has those three bits clear, so it counts as
// code 0 despite its other bits.
TEST(LimitRules, DecimalsFollowTheDeviceType) {
    const struct {
        LimitWords words;
        qint32 type;
        qint32 config;
        qint32 option;
        int decimals;
    } cases[] = {
        {W16, 5294, 0x0001, 0, 0},        // pH meter in mV mode
        {W16, 5294, 0x0002, 0, 2},        // pH mode: bits 0-1 do not count
        {W16, 5294, 0x0F03, 0, 0},        //
        {W16, 5307, 0x0003, 0x0010, 3},   // bits 0-1; the option word is no business of it
        {W16, 5173, 0x0102, 0, 2},        //
        {W16, 0x5294, 0x0001, 0, 1},      // a hex type is no model number to the 16-bit dialog
        {W32, 0x5294, 0x0000, 0, 2},      //
        {W32, 0x5294, 0x0001, 0, 0},      //
        {W32, 0x6281, 0x0F01, 0x0040, 1}, //
        {W32, 0x6307, 0x0003, 1 << 4, 3}, // 0 ... 2 uS
        {W32, 0x6307, 0x0003, 2 << 4, 2}, // 0 ... 20 uS
        {W32, 0x6307, 0x0000, 3 << 4, 1}, // 0 ... 200 uS
        {W32, 0x6307, 0x0003, 4 << 4, 0}, // 0 ... 2000 uS
        {W32, 0x6307, 0x0000, 5 << 4, 2}, // 0 ... 20 mS
        {W32, 0x6307, 0x0000, 6 << 4, 1}, // 0 ... 200 mS
        {W32, 0x6307, 0x0003, 0 << 4, 0}, // no range
        {W32, 0x6307, 0x0003, 0xFF8F, 0}, // code 0 among other bits
        {W32, 0x6307, 0x0003, 7 << 4, 0}, // no range
        {W32, 0x6507, 0x0002, 1 << 4, 2}, // R6573 conductivity: the flags word, not the range
        {W32, 0, 0x0003, 1 << 4, 3},      // demo mode: the flags word
    };
    // std::hex stays in force for the rest of the message, so flags and option word are printed in
    // hexadecimal too.
    for (const auto& c : cases)
        EXPECT_EQ(limit_decimals(c.words, c.type, c.config, c.option), c.decimals)
            << std::hex << "type 0x" << c.type << " config 0x" << c.config << " option 0x"
            << c.option;
}

TEST(LimitRules, ThePhMetersModeAsTheOpenerSaysItOutweighsTheFlagsWord) {
    // The V6294 keeps its mode in its option word; bit 0 of its flags word
    // means something else and must not turn pH limits into mV.
    EXPECT_EQ(limit_decimals(W16, 5294, 0x0001, 0, false), 2);
    // A mode that is passed in wins over bit 0 of the flags word, in both directions. With
    // std::nullopt bit 0 decides again.
    EXPECT_EQ(limit_decimals(W16, 5294, 0x0000, 0, true), 0);
    EXPECT_EQ(limit_decimals(W16, 5294, 0x0001, 0, std::nullopt), 0);
    EXPECT_EQ(limit_decimals(W16, 5307, 0x0003, 0, false), 3) << "only the pH meters have a mode";
}

// Both ends of the window, 0x107 and 0x900, belong to it; their neighbours 0x106 and 0x901 do not.
// The type must also be in the notation of its word width: 5281 fails with 32-bit words and 0x5281
// with 16-bit ones.
TEST(LimitRules, ResponseTimeBarOnlyForDisplayInstrumentsInTheFirmwareWindow) {
    const struct {
        LimitWords words;
        qint32 type;
        qint32 firmware;
        bool shown;
    } cases[] = {
        {W16, 5173, 0x107, true},    {W16, 5173, 0x900, true},    {W16, 5173, 0x106, false},
        {W16, 5173, 0x901, false},   {W16, 5281, 0x250, true},    {W16, 5294, 0x250, false},
        {W16, 5307, 0x250, false},   {W16, 0x5281, 0x250, false}, {W32, 0x6281, 0x107, true},
        {W32, 0x6573, 0x900, true},  {W32, 0x5173, 0x300, true},  {W32, 0x5281, 0x300, true},
        {W32, 0x6281, 0x106, false}, {W32, 0x6573, 0x901, false}, {W32, 0x6307, 0x300, false},
        {W32, 0x6507, 0x300, false}, {W32, 0, 0x300, false},      {W32, 5281, 0x300, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(shows_response_time(c.words, c.type, c.firmware), c.shown)
            << std::hex << "type 0x" << c.type << " firmware 0x" << c.firmware;
}

// Nearest is meant by exponent, not by difference: 47 is closer to 32 in plain numbers, but its
// base-2 logarithm is about 5.55 and rounds to 6, that is 64. Times outside 1 to 64 get position
// 2.
TEST(LimitRules, ResponseTimeBecomesTheNearestPowerOfTwo) {
    const struct {
        qint32 time;
        int position;
    } cases[] = {
        {1, 0},  {2, 1},  {3, 2},  {4, 2},  {5, 2}, {6, 3},  {8, 3},  {12, 4},  {16, 4},
        {32, 5}, {47, 6}, {48, 6}, {64, 6}, {0, 2}, {-8, 2}, {65, 2}, {100, 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(response_time_position(c.time), c.position) << c.time;
    // The way back from position to time is two to the power of the position.
    EXPECT_EQ(response_time_at(0), 1);
    EXPECT_EQ(response_time_at(2), 4);
    EXPECT_EQ(response_time_at(6), 64);
}

// The four flags sit in bits 8 to 11 in the order of the struct's fields, and the remaining bits
// must pass through unchanged.
TEST(LimitRules, InversionBitsEightToElevenOnly) {
    const ContactInversion read = contact_inversion(0x0401);
    EXPECT_EQ(read, (ContactInversion{false, false, true, false}));
    ContactInversion ticked = read;
    ticked.led2 = true;
    EXPECT_EQ(with_contact_inversion(0x0401, ticked), 0x0601);
    EXPECT_EQ(with_contact_inversion(0x0F01, {}), 0x0001);
    EXPECT_EQ(with_contact_inversion(0xF0F3, {true, true, true, true}), 0xFFF3);
    // The old inversions are cleared before the new ones are set: 0xFFF3 becomes 0xF0F3, then bits
    // 8 and 11 add 0x0900.
    EXPECT_EQ(with_contact_inversion(0xFFF3, {true, false, false, true}), 0xF9F3);
    EXPECT_EQ(contact_inversion(0x0F00), (ContactInversion{true, true, true, true}));
    EXPECT_EQ(contact_inversion(0x0100), (ContactInversion{true, false, false, false}));
    EXPECT_EQ(contact_inversion(0x0800), (ContactInversion{false, false, false, true}));
}

// Short marker texts. The blanks are part of them, because the message is joined without adding
// its own: "invalid " + "0.1" + " to " + "0.55" + " only".
LimitFieldTexts texts() {
    LimitFieldTexts t;
    t.invalid = "invalid ";
    t.joiner = " to ";
    t.end = " only";
    t.below = "below";
    t.above = "above";
    return t;
}

struct FieldCase {
    const char* typed;
    Outcome outcome;
    qint64 parts; // what the context stores
    const char* shown;
};

// Runs one rule over several entries. Verdict, parts and text are checked separately, so a failure
// tells which of them is off.
void expect_cases(const NumberRule& rule, std::initializer_list<FieldCase> cases,
                  const char* what) {
    for (const FieldCase& c : cases) {
        const NumberCheck got = evaluate_number(QString::fromUtf8(c.typed), rule);
        EXPECT_EQ(got.outcome, c.outcome) << what << ": " << c.typed;
        EXPECT_EQ(got.parts, c.parts) << what << ": " << c.typed;
        EXPECT_EQ(got.text, QString::fromUtf8(c.shown)) << what << ": " << c.typed;
    }
}

TEST(LimitRules, LimitChecks) {
    // 15 is 1500 parts and above 1400. 7.125 is 712.5 parts, which goes to the even 712. Letters
    // and an empty entry both give the lower end.
    expect_cases(limit_rule({2, 0, 1400}, texts()),
                 {
                     {"15", Outcome::Above, 1400, "14.00"},
                     {"14", Outcome::Accepted, 1400, "14.00"},
                     {"7.125", Outcome::Accepted, 712, "7.12"}, // stored half to even, shown so
                     {"-0.01", Outcome::Below, 0, "0.00"},
                     {"abc", Outcome::NotANumber, 0, "0.00"},
                     {"", Outcome::NotANumber, 0, "0.00"},
                 },
                 "0..1400, 2 decimals");
    // Below and Above refer to the smaller and the larger number, whichever end they come from.
    // The replacement for letters is the first end, 1000.
    expect_cases(limit_rule({0, 1000, -1000}, texts()),
                 {
                     {"500", Outcome::Accepted, 500, "500"},
                     {"-1500", Outcome::Below, -1000, "-1000"},
                     {"1500", Outcome::Above, 1000, "1000"},
                     {"x", Outcome::NotANumber, 1000, "1000"}, // the lower end, though larger
                 },
                 "reversed 1000..-1000");
    // Both ends are equal, so one value is left; entries on either side are still told apart as
    // Below and Above.
    expect_cases(limit_rule({0, 500, 500}, texts()),
                 {
                     {"200", Outcome::Below, 500, "500"},
                     {"800", Outcome::Above, 500, "500"},
                     {"500", Outcome::Accepted, 500, "500"},
                 },
                 "empty range");
    // Ties go to the even neighbour: 12.5 becomes 12 and 13.5 becomes 14. The sign makes no
    // difference, -12.5 becomes -12.
    expect_cases(limit_rule({1, -100, 100}, texts()),
                 {
                     {"1.25", Outcome::Accepted, 12, "1.2"},
                     {"1.35", Outcome::Accepted, 14, "1.4"},
                     {"-1.25", Outcome::Accepted, -12, "-1.2"},
                 },
                 "1 decimal");
    // 32-bit ranges beyond the 16-bit words.
    expect_cases(limit_rule({0, -200000, 200000}, texts()),
                 {{"100000", Outcome::Accepted, 100000, "100000"}}, "wide");
}

// A hysteresis runs from one display part to half the span. The check uses the exact half, so
// 999.5 is accepted for a span of 1999, and rounding comes afterwards.
TEST(LimitRules, HysteresisChecks) {
    expect_cases(hysteresis_rule({0, 0, 1999}, texts()),
                 {
                     {"2000", Outcome::Above, 1000, "1000"}, // 999.5 stored half to even
                     {"999.5", Outcome::Accepted, 1000, "1000"},
                     {"0", Outcome::Below, 1, "1"},
                     {"5", Outcome::Accepted, 5, "5"},
                     {"?", Outcome::NotANumber, 1, "1"},
                 },
                 "span 1999");
    // Half of 1997 is 998.5, which rounds to the even 998. The span counts as a positive number
    // even when the ends are reversed.
    expect_cases(hysteresis_rule({0, 1997, 0}, texts()), {{"2000", Outcome::Above, 998, "998"}},
                 "span 1997, reversed");
    // Half of 2000 parts is 1000, shown as 1.000, while the smallest value is a single part,
    // 0.001. 0.0125 is 12.5 parts and is stored as 12.
    expect_cases(hysteresis_rule({3, 0, 2000}, texts()),
                 {
                     {"0", Outcome::Below, 1, "0.001"},
                     {"1.5", Outcome::Above, 1000, "1.000"},
                     {"0.0125", Outcome::Accepted, 12, "0.012"},
                 },
                 "3 decimals");
    // An empty range: half the span (0) lies under one display part.
    expect_cases(hysteresis_rule({0, 700, 700}, texts()),
                 {
                     {"0", Outcome::Below, 1, "1"},
                     {"-4", Outcome::Below, 1, "1"},
                     {"0.5", Outcome::BelowAndAbove, 0, "0"},
                     {"3", Outcome::Above, 0, "0"},
                 },
                 "empty range");
}

TEST(LimitRules, InvalidTextsQuoteTheIntervalInShortestForm) {
    EXPECT_EQ(limit_rule({2, -1999, 10000}, texts()).invalidText,
              QStringLiteral("invalid -19.99 to 100 only"));
    EXPECT_EQ(limit_rule({0, 1000, -1000}, texts()).invalidText,
              QStringLiteral("invalid 1000 to -1000 only"));
    // Half of 11 parts is 5.5 parts, or 0.55. The message quotes it unrounded, with one digit more
    // than the field can show.
    EXPECT_EQ(hysteresis_rule({1, 0, 11}, texts()).invalidText,
              QStringLiteral("invalid 0.1 to 0.55 only"));
    EXPECT_EQ(hysteresis_rule({3, 0, 2000}, texts()).invalidText,
              QStringLiteral("invalid 0.001 to 1 only"));
}

TEST(LimitRules, ScaleShowsPartsWithItsDecimals) {
    const LimitScale s{2, -1999, 10000};
    EXPECT_EQ(s.shown(-1999), QStringLiteral("-19.99"));
    EXPECT_EQ(s.shown(5), QStringLiteral("0.05"));
    EXPECT_EQ(s.shown(10000), QStringLiteral("100.00"));
    // The span is 11999 parts, half of it 5999.5, which is 59.995 with two decimals.
    EXPECT_DOUBLE_EQ(s.largest_hysteresis(), 59.995);
    EXPECT_DOUBLE_EQ(s.smallest_hysteresis(), 0.01);
    // The full 32-bit span does not overflow.
    const LimitScale wide{0, std::numeric_limits<qint32>::min(),
                          std::numeric_limits<qint32>::max()};
    EXPECT_DOUBLE_EQ(wide.largest_hysteresis(), 2147483647.5);
    // The largest hysteresis, 2147483647.5, would round to 2147483648, one more than qint32 holds.
    // stored_parts() has to stop at the maximum.
    EXPECT_EQ(stored_parts(evaluate_number("3000000000", hysteresis_rule(wide, texts()))),
              std::numeric_limits<qint32>::max());
}

} // namespace
