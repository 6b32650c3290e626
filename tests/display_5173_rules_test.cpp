/*
 * Pins down the V5173's calculation rules without a window or a link. Tables of inputs and
 * expected results cover the flags word, range choice and read-back, limits, filter,
 * measured-value text and configuration elements. Many rows sit directly on either side of a
 * bound, so a changed comparison or rounding shows up at once. The configuration test also sends
 * one record out to elements and back, which ties the two directions together.
 */
#include "instruments/display/configuration_record.h"
#include "instruments/display/display_values.h"
#include "instruments/display/linear_5173.h"

#include <gtest/gtest.h>

namespace {

// The result keeps the bits under 0xCF00 and replaces the rest: decimals in the low digit, kind in
// the next, mode in bits 12 and 13. For 0x4503 with 2 decimals and Maximum, 0x4500 stays, 0x2000
// and 0x0002 are added, giving 0x6502.
TEST(Rules5173, TheFlagsWordKeepsTheInstrumentsBitsAndTakesTheRange) {
    const struct {
        qint32 instrument;
        int decimals, kind;
        DisplayMode mode;
        qint32 written;
    } cases[] = {
        {0x0000, 0, 0x00, DisplayMode::Actual, 0x0000},
        {0x4503, 2, 0x00, DisplayMode::Maximum, 0x6502},
        {0x30F7, 4, 0x10, DisplayMode::Minimum, 0x1014}, // range bits and mode replaced
        {-0x4000, 1, 0x20, DisplayMode::Actual, 0xC021}, // bits 14 and 15 kept
        {0x0F00, 3, 0x20, DisplayMode::Minimum, 0x1F23},
    };
    for (const auto& c : cases)
        EXPECT_EQ(range_flags_5173(c.instrument, c.decimals, c.kind, c.mode), c.written)
            << c.instrument;

    EXPECT_EQ(display_mode_of_flags(0x0000), DisplayMode::Actual);
    EXPECT_EQ(display_mode_of_flags(0x1000), DisplayMode::Minimum);
    EXPECT_EQ(display_mode_of_flags(0x2FFF), DisplayMode::Maximum);
    // Both mode bits set name neither minimum nor maximum, so the mode falls back to Actual.
    EXPECT_EQ(display_mode_of_flags(0x3000), DisplayMode::Actual);
}

TEST(Rules5173, FiveDigitOffsetAndSpan) {
    const struct {
        double ua;
        qint32 k;
    } offsets[] = {{25000, 25}, {-1500, -2}, {999, 0}, {-1, -1}, {-1000, -1}, {100000, 100}};
    // The offset is rounded down, not towards zero: -1500 gives -2 where a plain C++ integer
    // division by 1000 would give -1. In the same way -1 gives -1, while 999 gives 0.
    for (const auto& c : offsets)
        EXPECT_EQ(five_digit_k(c.ua), c.k) << c.ua;
    // The span may be exactly 12000 and counts the same in either direction, so a falling display
    // range obeys the same bound.
    EXPECT_TRUE(five_digit_span_fits(25000, 37000));
    EXPECT_TRUE(five_digit_span_fits(37000, 25000));
    EXPECT_FALSE(five_digit_span_fits(0, 12001));
    EXPECT_FALSE(five_digit_span_fits(12001, 0));
}

TEST(Rules5173, FilterLimitsAndHystereses) {
    // Within 1 to 64 the result is a power of two, and a word midway between two powers takes the
    // higher one: 12 lies between 8 and 16 and gives 16. Words outside that range fall back to 8
    // instead of the nearest bound.
    const struct {
        qint32 word, filter;
    } filters[] = {{1, 1},   {2, 2},   {3, 4},   {6, 8}, {8, 8},  {12, 16},
                   {24, 32}, {48, 64}, {64, 64}, {0, 8}, {65, 8}, {-4, 8}};
    for (const auto& c : filters)
        EXPECT_EQ(filter_5173(c.word), c.filter) << c.word;

    EXPECT_EQ(limit_within(12000, 0, 10000), 10000);
    EXPECT_EQ(limit_within(-5, 0, 10000), 0);
    EXPECT_EQ(limit_within(500, -1999, 10000), 500);
    // A reversed range: the lower end wins.
    EXPECT_EQ(limit_within(500, 10000, 0), 10000);
    EXPECT_EQ(hysteresis_within(0), 1);
    EXPECT_EQ(hysteresis_within(6001), 6000);
    EXPECT_EQ(hysteresis_within(5), 5);
}

TEST(Rules5173, RangeChoiceWithTheV5173sBounds) {
    const RangeRules rules = range_rules_5173(false);
    // An end of 1.0 V still fits code 0x00, while 1.01 V moves to 0x10 and brings the notice, as
    // it uses little of that input. 5 V uses enough of it for no notice. The upper bound of 0x10
    // is 10.5 V inclusive. On refused rows code and notice are fillers.
    const struct {
        InputKind kind;
        double ue, oe;
        RangeRefusal refusal;
        int code;
        bool notice;
    } cases[] = {
        {InputKind::Voltage, 0, 1.0, RangeRefusal::None, 0x00, false},
        {InputKind::Voltage, 0, 1.01, RangeRefusal::None, 0x10, true},
        {InputKind::Voltage, 0, 10.5, RangeRefusal::None, 0x10, false},
        {InputKind::Voltage, 0, 10.51, RangeRefusal::VoltageTooHigh, 0, false},
        {InputKind::Voltage, -0.5, 0.5, RangeRefusal::None, 0x00, false},
        {InputKind::Voltage, 0, 5, RangeRefusal::None, 0x10, false},
        {InputKind::Voltage, 0, 1.5, RangeRefusal::None, 0x10, true},
        {InputKind::Voltage, -5, 3, RangeRefusal::VoltageTooLow1V, 0, false},
        {InputKind::Current, 0, 3, RangeRefusal::None, 0x20, true},
        {InputKind::Current, 4, 6, RangeRefusal::None, 0x20, true},
        {InputKind::Current, 4, 20, RangeRefusal::None, 0x20, false},
        {InputKind::Current, 0, 20.6, RangeRefusal::CurrentTooHigh, 0, false},
    };
    for (const auto& c : cases) {
        RangeEdit e;
        e.kind = c.kind;
        e.inMin = RangeValue::of(c.ue, QString::number(c.ue));
        e.inMax = RangeValue::of(c.oe, QString::number(c.oe));
        e.outMin = RangeValue::of(0, QStringLiteral("0"));
        e.outMax = RangeValue::of(1000, QStringLiteral("1000"));
        const RangeChoice r = choose_range(e, rules);
        EXPECT_EQ(r.refusal, c.refusal) << c.ue << ".." << c.oe;
        // Kind code and notice are compared only for an accepted range; a refusal is judged by its
        // reason alone.
        if (r.accepted()) {
            EXPECT_EQ(r.kindCode, c.code) << c.ue << ".." << c.oe;
            EXPECT_EQ(r.reducedAccuracy, c.notice) << c.ue << ".." << c.oe;
        }
    }
    // Display ends beyond the four-digit bounds are not written.
    RangeEdit wide;
    wide.inMin = RangeValue::of(0, QStringLiteral("0"));
    wide.inMax = RangeValue::of(1, QStringLiteral("1"));
    wide.outMin = RangeValue::of(0, QStringLiteral("0"));
    wide.outMax = RangeValue::of(12000, QStringLiteral("12000"));
    // The same 0 to 12000 display range is refused by the four-digit rules and accepted by the
    // five-digit ones, so the flag passed to range_rules_5173 alone decides.
    EXPECT_FALSE(range_values_possible(wide, rules));
    EXPECT_TRUE(range_values_possible(wide, range_rules_5173(true)));
}

TEST(Rules5173, ReadingARangeBack) {
    const RangeRules rules = range_rules_5173(false);
    // Input ends come first, in parts of 10000 of the full scale, then the display ends. 2000
    // therefore reads back as 0.20 on the 1 V input, 2.00 on 10 V and 4.00 on 20 mA.
    const TableEnds ends{2000, 10000, 200, 1000};
    const struct {
        qint32 flags;
        InputKind kind;
        const char *ue, *oe;
        double ua, oa;
    } cases[] = {
        {0x0003, InputKind::Voltage, "0.20", "1.00", 200, 1000},
        {0x0010, InputKind::Voltage, "2.00", "10.00", 200, 1000},
        {0x0020, InputKind::Current, "4.00", "20.00", 200, 1000},
        {0x0030, InputKind::Current, "0.00", "1.00", 0, 10000},
        {0x0040, InputKind::Temperature, "0.00", "1.00", 0, 10000},
        {0x0080, InputKind::Frequency, "0.00", "1.00", 0, 10000},
    };
    for (const auto& c : cases) {
        const RangeEdit r = read_back_range(c.flags, ends, 1000, rules);
        EXPECT_EQ(r.kind, c.kind) << c.flags;
        EXPECT_EQ(r.inMin.text, QString::fromUtf8(c.ue)) << c.flags;
        EXPECT_EQ(r.inMax.text, QString::fromUtf8(c.oe)) << c.flags;
        EXPECT_DOUBLE_EQ(r.outMin.value, c.ua) << c.flags;
        EXPECT_DOUBLE_EQ(r.outMax.value, c.oa) << c.flags;
        EXPECT_TRUE(r.all_valid()) << c.flags;
    }
    // The newer generations read the frequency range back with its ends.
    const RangeEdit hz = read_back_range(0x0080, {0, 9990, 0, 1000}, 1001);
    EXPECT_EQ(hz.inMax.text, QStringLiteral("999.999"));
}

TEST(Rules5173, TheMeasuredValueWithoutALeadingZero) {
    // The sign must survive a whole part that is left out, as in -.5, and zeros after the point
    // must be filled in, as in .005. Four decimals are not a supported place and give an empty
    // text.
    const struct {
        qint64 value;
        qint32 decimals;
        const char* shown;
    } cases[] = {{5, 1, ".5"},         {-5, 1, "-.5"}, {0, 1, ".0"},
                 {5, 2, ".05"},        {5, 3, ".005"}, {1234, 3, "1.234"},
                 {-1234, 1, "-123.4"}, {0, 0, "0"},    {12, 4, ""}};
    for (const auto& c : cases)
        EXPECT_EQ(measured_text(c.value, c.decimals, false), QString::fromUtf8(c.shown))
            << c.value << "/" << c.decimals;
    // The leading zero is the default; a caller has to ask for the short form.
    EXPECT_EQ(measured_text(5, 1), QStringLiteral("0.5"));
}

TEST(Rules5173, ConfigurationElements) {
    // Nearly every field gets a value of its own, so two swapped elements would show in the list
    // below.
    DisplayConfiguration c;
    c.flags = 0x1022;
    c.zero = -12;
    c.gain = 9876;
    c.outputDisplayStart = 77; // not a V5173 value
    c.limit1 = 500;
    c.limit2 = -700;
    c.hysteresis1 = 5;
    c.hysteresis2 = 6;
    c.filter = 16;
    c.busAddress = 17;
    c.responseTime = 8;
    c.frequencyFullScale = 999;
    const auto e = configuration_5173_elements(c);
    EXPECT_EQ(QList<qint32>(e.begin(), e.end()),
              (QList<qint32>{0x1022, -12, 9876, 0, 0, 500, -700, 5, 6, 16, 17, 8, 999}));

    // Back, with the two unused elements ignored and the other values kept.
    std::array<qint32, 101> file{};
    std::copy(e.begin(), e.end(), file.begin());
    file[3] = 123;
    file[4] = -456;
    DisplayConfiguration base;
    base.outputMin100 = 400;
    const ConfigurationRead back = configuration_5173_from_elements(file, 101, base);
    // Must stop the test here, because the optional is dereferenced below.
    ASSERT_TRUE(back.configuration);
    DisplayConfiguration expected = c;
    // Neither the 77 nor the file's 123 comes back: element 3 is written as 0 and ignored on
    // reading, so the field keeps the value in base. outputMin100 also comes from base.
    expected.outputDisplayStart = 0;
    expected.outputMin100 = 400;
    EXPECT_EQ(*back.configuration, expected);

    // The flags word in either reading of its 16 bits; zero, gain, limits and
    // hystereses within their 16-bit words; the bounded values anything.
    const struct {
        int element;
        qint32 value;
        bool taken;
    } bounds[] = {{0, 65535, true},   {0, 65536, false},  {1, -32768, true},
                  {2, 32768, false},  {5, 40000, false},  {7, -32769, false},
                  {9, 1 << 20, true}, {12, -70000, true}, {3, 1 << 30, true}};
    for (const auto& b : bounds) {
        // A fresh copy for each row keeps the other elements valid, so the changed element alone
        // decides the outcome.
        std::array<qint32, 101> f = file;
        f[b.element] = b.value;
        EXPECT_EQ(configuration_5173_from_elements(f, 101).configuration.has_value(), b.taken)
            << b.element << "=" << b.value;
    }
    // The count argument decides, not the array's size: 12 elements miss the last of the 13 used
    // ones, the frequency full scale.
    EXPECT_FALSE(configuration_5173_from_elements(file, 12).configuration);
    EXPECT_TRUE(configuration_5173_from_elements(file, 13).configuration);
}

} // namespace
