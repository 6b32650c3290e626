/*
 * Checks the arithmetic and the refusal texts behind calibrating a V5521, without opening a
 * window. Two measured currents and five typed texts go into plan_store, which yields either the
 * full set of values to store or a single refusal with text and title. The later tests cover the
 * firmware word, the configuration value and the comparison with a reference liquid, again as
 * plain calls whose result depends on the arguments shown. Several tests are tables of cases, and
 * their expected numbers pin the rounding of halves to even and the inclusive bounds.
 */
#include "instruments/conductivity/v5521_calibration.h"
#include "support/app_fixture.h"

#include <gtest/gtest.h>

// The using-directive below stays in this file's own namespace, so that it
// makes no name ambiguous in the test files compiled together with this one.
namespace v5521_calibration_tests {
namespace {

using namespace v5521;

// The order is that of StoreInput: both readings, slope, maximum conductivity, alarm delay, limit,
// hysteresis. The five texts are valid, so a test that changes one field sees the effect of that
// field alone. std::nullopt stands for a reading that was never entered.
StoreInput defaults(std::optional<double> r4, std::optional<double> r20) {
    return {r4, r20, "2.25", "500", "1800", "25", "0.1"};
}

// The codes move along a line of 1970 / (r20 - r4) codes per mA, where 1970 is 3650 - 1680. For
// 4.10 and 20.25 that is 1970 / 16.15 = 121.98, so 1680 - 0.10 * 121.98 = 1667.80 gives 1668 and
// 3650 - 0.25 * 121.98 = 3619.505 gives 3620. A reading that is too high lowers its code.
TEST(V5521Store, OutputCodesByTheTwoPointCorrection) {
    const struct {
        double r4, r20;
        qint32 code4, code20;
    } cases[] = {
        {4.10, 20.25, 1668, 3620}, // 1667.80 and 3619.50...
        {4.0, 20.0, 1680, 3650},   // the nominal line keeps the nominal codes
        {3.5, 21.5, 1735, 3486},
        {3.9, 19.66, 1692, 3692}, // exactly 1692.5 and 3692.5: halves go to even
        {5.5, 18.0, 1444, 3965},
    };
    for (const auto& c : cases) {
        const auto plan = plan_store(defaults(c.r4, c.r20));
        // This has to be fatal, because std::get on the other alternative would throw.
        ASSERT_TRUE(std::holds_alternative<StoreValues>(plan)) << c.r4 << " " << c.r20;
        const StoreValues& v = std::get<StoreValues>(plan);
        EXPECT_EQ(v.code4, c.code4) << c.r4 << " " << c.r20;
        EXPECT_EQ(v.code20, c.code20) << c.r4 << " " << c.r20;
    }
}

TEST(V5521Store, ReadingsOutsideTheirTolerancesAreRefused) {
    const Refusal r4{
        "Das Feld 4mA ist ausserhalb der Toleranz. Bitte korrigieren (3.5mA bis 5.5mA)",
        "Fehler Wert 4mA"};
    const Refusal r20{
        "Das Feld 20mA ist ausserhalb der Toleranz. Bitte korrigieren (18.0mA bis 21.5mA)",
        "Fehler Wert 20mA"};
    const struct {
        std::optional<double> r4, r20;
        Refusal expected;
    } cases[] = {
        {3.4, 20.0, r4},
        {5.6, 20.0, r4},
        {3.49999, 20.0, r4},
        {std::nullopt, 20.0, r4}, // never entered counts as 0
        {std::nullopt, std::nullopt, r4},
        {4.0, 17.9, r20},
        {4.0, 21.6, r20},
        {4.0, std::nullopt, r20},
        {3.4, 17.9, r4}, // the 4 mA reading is told first
    };
    for (const auto& c : cases) {
        const auto plan = plan_store(defaults(c.r4, c.r20));
        ASSERT_TRUE(std::holds_alternative<Refusal>(plan)) << c.r4.value_or(-1);
        EXPECT_EQ(std::get<Refusal>(plan), c.expected) << c.r4.value_or(-1);
    }
    // The bounds themselves are accepted.
    for (const auto& [a, b] : {std::pair{3.5, 18.0}, std::pair{5.5, 21.5}})
        EXPECT_TRUE(std::holds_alternative<StoreValues>(plan_store(defaults(a, b)))) << a;
}

// Slope is stored times 100, limit and hysteresis times 10, maximum conductivity and alarm delay
// unscaled. Rounding follows the scaling, so 20000.5 becomes 20000 and 1801.5 becomes 1802, the
// even neighbour each time.
TEST(V5521Store, ParameterWordsScaledHalvesToEven) {
    StoreInput in = defaults(4.0, 20.0);
    in.slope = "2.675"; // 267.5 -> 268
    in.maxConductivity = "20000.5";
    in.alarmDelay = "1801.5";
    in.limit = "-12.25";      // -122.5 -> -122
    in.hysteresis = "6553.5"; // 65535 fits the word unsigned
    const auto plan = plan_store(in);
    ASSERT_TRUE(std::holds_alternative<StoreValues>(plan));
    const StoreValues& v = std::get<StoreValues>(plan);
    EXPECT_EQ(v.slope, 268);
    EXPECT_EQ(v.maxConductivity, 20000);
    EXPECT_EQ(v.alarmDelay, 1802);
    EXPECT_EQ(v.limit, -122);
    EXPECT_EQ(v.hysteresis, 65535);

    const StoreValues d = std::get<StoreValues>(plan_store(defaults(4.0, 20.0)));
    EXPECT_EQ(d.slope, 225);
    EXPECT_EQ(d.maxConductivity, 500);
    EXPECT_EQ(d.alarmDelay, 1800);
    EXPECT_EQ(d.limit, 250);
    EXPECT_EQ(d.hysteresis, 1);
}

// A word takes -32768 to 65535, the signed and unsigned ranges of 16 bits together, and the
// message shows that range divided by the field's scale. For the slope 655.36 * 100 = 65536 is one
// too many. 1e30 has to be caught before any conversion to an integer, which could not hold it.
TEST(V5521Store, AValueThatIsNoNumberOrDoesNotFitItsWordNamesItsField) {
    const struct {
        // A pointer to member lets one table change a different field in each case.
        QString StoreInput::*field;
        const char* text;
        const char* expectedText;
        const char* expectedTitle;
    } cases[] = {
        {&StoreInput::slope, "abc", "Das Feld Steilheit enthält keine Zahl. Bitte korrigieren.",
         "Fehler Wert Steilheit"},
        {&StoreInput::maxConductivity, "",
         "Das Feld Max. Leitwert enthält keine Zahl. Bitte "
         "korrigieren.",
         "Fehler Wert Max. Leitwert"},
        {&StoreInput::alarmDelay, "70000",
         "Das Feld Alarmverzögerung liegt ausserhalb des Wertebereichs des Geräts. Bitte "
         "korrigieren (-32768 bis 65535).",
         "Fehler Wert Alarmverzögerung"},
        {&StoreInput::limit, "6553.6",
         "Das Feld Grenzwert liegt ausserhalb des Wertebereichs des Geräts. Bitte korrigieren "
         "(-3276.8 bis 6553.5).",
         "Fehler Wert Grenzwert"},
        {&StoreInput::hysteresis, "-3276.9",
         "Das Feld Hysterese liegt ausserhalb des Wertebereichs des Geräts. Bitte korrigieren "
         "(-3276.8 bis 6553.5).",
         "Fehler Wert Hysterese"},
        {&StoreInput::slope, "655.36",
         "Das Feld Steilheit liegt ausserhalb des Wertebereichs des Geräts. Bitte korrigieren "
         "(-327.68 bis 655.35).",
         "Fehler Wert Steilheit"},
        {&StoreInput::alarmDelay, "1e30",
         "Das Feld Alarmverzögerung liegt ausserhalb des Wertebereichs des Geräts. Bitte "
         "korrigieren (-32768 bis 65535).",
         "Fehler Wert Alarmverzögerung"},
    };
    for (const auto& c : cases) {
        StoreInput in = defaults(4.0, 20.0);
        in.*c.field = QString::fromUtf8(c.text);
        const auto plan = plan_store(in);
        ASSERT_TRUE(std::holds_alternative<Refusal>(plan)) << c.text;
        EXPECT_EQ(std::get<Refusal>(plan).text, QString::fromUtf8(c.expectedText));
        EXPECT_EQ(std::get<Refusal>(plan).title, QString::fromUtf8(c.expectedTitle));
    }
}

// The high byte is the major number, and each half of the low byte is printed as a decimal number
// of its own: 0x22B gives 2, 2 and 11, hence V2.211. Automatic frequency starts at 0x231 and ends
// before 0x900. A negative word counts as too old.
TEST(V5521Firmware, LabelsAndFrequencyModeByWord13) {
    const struct {
        qint32 word;
        const char* label;
        bool automatic;
    } cases[] = {
        {0x205, "Firmware: Erst ab V2.20 verfügbar!", false},
        {0x21F, "Firmware: Erst ab V2.20 verfügbar!", false},
        {0x220, "Firmware: V2.20", false},
        {0x22B, "Firmware: V2.211", false},
        {0x230, "Firmware: V2.30", false},
        {0x231, "Firmware: V2.31", true},
        {0x2A3, "Firmware: V2.103", true},
        {0x8FF, "Firmware: V8.1515", true},
        {0x900, "Firmware: V9.00", false},
        {-1, "Firmware: Erst ab V2.20 verfügbar!", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(v5521::firmware_label(c.word), QString::fromUtf8(c.label)) << c.word;
        EXPECT_EQ(frequency_automatic(c.word), c.automatic) << c.word;
    }
    // A default version is zero, and its minor part still has two digits.
    EXPECT_EQ(FirmwareVersion{}.text(), QStringLiteral("0.00"));
}

// 0x1F05 loses its high byte and gains 0x10, giving 0x15; 0x1F35 loses 0x20 as well and ends at
// the same value.
TEST(V5521Config, LimitChoicesKeepTheLowEightBitsOnly) {
    EXPECT_EQ(config::with_limit_bit(0x1F05, config::kLimitNormal, true), 0x15);
    EXPECT_EQ(config::with_limit_bit(0x1F35, config::kLimitSpecial, false), 0x15);
    // The other choices keep the whole value.
    EXPECT_EQ(config::with_bit(0x1F05, config::kTempCompensated, true), 0x1F07);
    // The frequency index occupies bits 2 and 3: 0x4F without 0x0C is 0x43, and 1 << 2 makes it
    // 0x47.
    EXPECT_EQ(config::with_frequency(0x1F4F, 1), 0x1F47);
    EXPECT_EQ(config::with_frequency(0x40, 3), 0x4C);
    EXPECT_EQ(config::frequency(0x4C), 3);
}

// perMille is 1000 * reference / maximum, rounded, and the deviation is its distance from 1000 in
// tenths of a percent. 512.7 / 500 gives 1025.4, so 1025 and still in tolerance, whereas the
// rounded reference 513 would give 1026 and fail.
TEST(V5521Water, ReferenceWithinTwoAndAHalfPercentOfTheMaximum) {
    using S = ReferenceCheck::State;
    const struct {
        const char* reference;
        qint64 maximum;
        S state;
        qint64 perMille;
        const char* deviation;
    } cases[] = {
        {"512", 500, S::InTolerance, 1024, "2.4"},
        {"513", 500, S::OutOfTolerance, 1026, "2.6"},
        {"487", 500, S::OutOfTolerance, 974, "-2.6"},
        {"488", 500, S::InTolerance, 976, "-2.4"},
        {"500", 500, S::InTolerance, 1000, "0"},
        {"512.7", 500, S::InTolerance, 1025, "2.5"}, // t from the typed value, not from 513
        {"5000", 500, S::OutOfTolerance, 10000, "900"},
        {"", 500, S::NotANumber, 0, ""},
        {"abc", 500, S::NotANumber, 0, ""},
        {"512", 0, S::NoMaximum, 0, ""},
    };
    for (const auto& c : cases) {
        const ReferenceCheck r = check_reference(QString::fromUtf8(c.reference), c.maximum);
        EXPECT_EQ(r.state, c.state) << c.reference;
        EXPECT_EQ(r.perMille, c.perMille) << c.reference;
        EXPECT_EQ(r.deviation, QString::fromUtf8(c.deviation)) << c.reference;
    }
    EXPECT_EQ(check_reference("512.5", 500).reference, 512); // halves to even
    EXPECT_EQ(check_reference("513.5", 500).reference, 514);
}

// The result is raw * maximum / reference: 30000 * 500 / 510 = 29411.76, stored as 29412.
TEST(V5521Water, RawMaximumCorrectedToTheCalibratedMaximum) {
    EXPECT_EQ(corrected_raw_maximum(30000, 500, 510), 29412);
    EXPECT_EQ(corrected_raw_maximum(3890, 500, 500), 3890);
    EXPECT_EQ(corrected_raw_maximum(1, 1, 2), 0); // 0.5 to even
    EXPECT_EQ(corrected_raw_maximum(3, 1, 2), 2); // 1.5 to even
    // A reference of zero would divide by zero, so there is no result.
    EXPECT_EQ(corrected_raw_maximum(30000, 500, 0), std::nullopt);
    // 32767 * 3 = 98301 does not fit a word and is reported as no result instead of being cut off.
    EXPECT_EQ(corrected_raw_maximum(32767, 3000, 1000), std::nullopt); // beyond 16 bits
}

} // namespace
} // namespace v5521_calibration_tests
