/*
 * Checks the pure conversions behind the pH meter windows: instrument words to text, typed entries
 * to bounded whole numbers, and output readings to correction codes. No window or simulated
 * instrument is involved; tables of inputs and results are run through one function at a time.
 * Only the temperature test touches shared state, which it prepares itself because it has no
 * fixture.
 */
#include "common/measured_value.h"
#include "common/settings_field.h"
#include "common/shared.h"
#include "common/texts.h"
#include "instruments/calibration/calibration_values.h"
#include "instruments/ph/meter_values.h"

#include <gtest/gtest.h>

namespace {

// The cases fit each hex digit being written in decimal: 528 is 0x210 and gives 2.10, while 0x10A
// gives 1, then 0, then 10, hence V1.010.
TEST(PhMeterValues, FirmwareWordAsTheWindowsShowIt) {
    const struct {
        qint32 word;
        const char* text;
    } cases[] = {
        {528, "Firmware: V2.10"},
        {0x10A, "Firmware: V1.010"},
        {0x102, "Firmware: V1.02"},
        {0x999, "Firmware: V9.99"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(meter_firmware_text(c.word), QString::fromUtf8(c.text)) << c.word;
}

// Both ends are inclusive. The word is compared as signed, so -1 does not pass as a large version,
// and 0xA00 lies just beyond the top.
TEST(PhMeterValues, OnlyFirmwareV102ToV999ReportsTheMeasuredValue) {
    const struct {
        qint32 firmware;
        bool reports;
    } cases[] = {{0x101, false}, {0x102, true}, {528, true}, {0x999, true},
                 {0xA00, false}, {0, false},    {-1, false}};
    for (const auto& c : cases)
        EXPECT_EQ(meter_reports_measured_value(c.firmware), c.reports) << c.firmware;
}

// The high half is signed and weighs 65536. For the first case 5678 * 65536 + 1234 = 372114642,
// and two decimals make it 3721146.42. With both halves at -1 the sum is -65536 + 65535 = -1.
TEST(PhMeterValues, MeasuredValueFromItsHalvesAndDecimals) {
    const struct {
        qint32 high;
        qint32 low;
        qint32 decimals;
        const char* shown;
    } cases[] = {
        {5678, 1234, 2, "3721146.42"}, // the demo answers
        {0, -1, 0, "65535"},           // the low half is unsigned
        {0, 1234, 1, "123.4"},
        {0, 5, 3, "0.005"},
        {-1, -1, 0, "-1"},
        {0, 1234, 5, ""}, // no such decimals: nothing
        {0, 1234, -1, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(measured_text(measured_value(c.high, c.low), c.decimals),
                  QString::fromUtf8(c.shown))
            << c.high << " " << c.low << " " << c.decimals;
}

// Text is read up to where the number ends, with comma or point as the decimal sign, then rounded
// with halves going to the even neighbour and held within the bounds. So 4.5 gives 4, 5.5 gives 6
// and 17 gives 16. Text without a usable number, including the overflowing 1e999, counts as 0.
TEST(PhMeterValues, RangeEntriesTakeTheLeadingWholeNumberWithinTheirBounds) {
    const struct {
        const char* text;
        int low;
        int high;
        qint32 kept;
    } cases[] = {
        {"4.5", -1, 16, 4},
        {"5.5", -1, 16, 6},
        {"17", -1, 16, 16},
        {"abc", -1, 16, 0},
        {"-3", -1, 16, -1},
        {"1500", -1000, 1000, 1000},
        {"-1500", -1000, 1000, -1000},
        {"+250", -1000, 1000, 250},
        {"2.5", 0, 20, 2},
        {"25", 0, 20, 20},
        {"12 mA", 0, 20, 12},
        {"", 0, 20, 0},
        {" 7.", 0, 20, 7},
        {"1e999", 0, 20, 0},
        {"5,5", 0, 20, 6},
        {"4,5", 0, 20, 4},
    };
    for (const auto& c : cases)
        EXPECT_EQ(range_entry(QString::fromUtf8(c.text), c.low, c.high), c.kept) << c.text;
}

// Only a whole number within the bounds stands as typed; every other text
// makes the field show another number, which it tells.
TEST(PhMeterValues, ARangeEntryIsTakenAsTypedOnlyWhenWholeAndWithinItsBounds) {
    // The value decides, not the spelling: 4,0 and +12 pass although they would be shown
    // differently. 12 mA fails even though its leading number is within -1 to 16.
    const struct {
        const char* text;
        bool asTyped;
    } cases[] = {
        {"4", true},      {"4.0", true},   {"4,0", true},  {" 7 ", true},  {"-1", true},
        {"16", true},     {"+12", true},   {"5.5", false}, {"5,5", false}, {"4.5", false},
        {"17", false},    {"-2", false},   {"abc", false}, {"", false},    {"12 mA", false},
        {"1e999", false}, {"0.01", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(range_entry_as_typed(QString::fromUtf8(c.text), -1, 16), c.asTyped) << c.text;
}

TEST(PhMeterValues, WholePhFromItsWordHalvesToEven) {
    EXPECT_EQ(whole_ph(400), 4);
    EXPECT_EQ(whole_ph(450), 4);
    EXPECT_EQ(whole_ph(550), 6);
    EXPECT_EQ(whole_ph(2000), 20);
    EXPECT_EQ(whole_ph(-150), -2);
}

TEST(PhMeterValues, SetupResetWordsInTheirOrder) {
    const QList<SetupWord> expected{{1, 0x60}, {2, 250}, {3, 800},   {4, 600}, {5, 143},
                                    {6, -143}, {17, 0},  {18, 1000}, {19, 700}};
    // List equality compares position by position, so the same pairs in another order fail.
    EXPECT_EQ(setup_reset_5294(), expected);
}

// A straight line through the two set points and their readings gives the codes for the targets.
// For the first case (3500 - 1500) / (18.5 - 3.5) is 133.33 per unit, so the low code is 1500 -
// 3.5 * 133.33 = 1033 and the high code 1500 + 16.5 * 133.33 = 3700.
TEST(PhMeterValues, CurrentOutputCorrections) {
    const struct {
        OutputSetPoints points;
        double low;
        double high;
        double lowTarget;
        qint32 lowCode;
        qint32 highCode;
    } cases[] = {
        {{1500, 3500}, 3.5, 18.5, 0.0, 1033, 3700},     // V5294 pair 0
        {{1150, 2350}, 1.0, 9.5, 0.0, 1009, 3832},      // V5294 pair 2
        {{27000, 58000}, 1.1, 20.9, 1.0, 26843, 56591}, // V6294
    };
    for (const auto& c : cases) {
        const OutputCorrection r = output_correction(c.points, c.low, c.high, c.lowTarget, 20.0);
        EXPECT_EQ(r.outcome, OutputCorrection::Outcome::Codes);
        EXPECT_EQ(r.lowCode, c.lowCode) << c.low;
        EXPECT_EQ(r.highCode, c.highCode) << c.high;
    }
    // Equal readings leave the line without a slope, so they have an outcome of their own instead
    // of a division by zero.
    EXPECT_EQ(output_correction({1500, 3500}, 5.0, 5.0, 0.0, 20.0).outcome,
              OutputCorrection::Outcome::EqualReadings);
    // Readings 0.001 apart make the slope 2000000 per unit, which puts the high code near 40
    // million.
    EXPECT_EQ(output_correction({1500, 3500}, 0.0, 0.001, 0.0, 20.0).outcome,
              OutputCorrection::Outcome::OutOfRange);
}

TEST(PhMeterValues, ManualTemperatureFromMinus10To150) {
    reset_shared();
    assign_shared_texts(1);
    const SettingsField::Rule rule = meter_temperature_rule();
    EXPECT_EQ(rule.low(), -10.0);
    EXPECT_EQ(rule.high(), 150.0);
    EXPECT_EQ(rule.fallback, 25.0);
    EXPECT_EQ(SettingsField::non_number_text(rule.start, rule.lowText, rule.highText),
              QStringLiteral("Nur Temperaturen zwischen -10.0 und 150.0 möglich!"));
    // The stored word holds tenths. 1600 would be 160.0 and -200 would be -20.0, so both are
    // pulled to the nearest bound rather than replaced by the fallback of 25.0.
    EXPECT_EQ(loaded_meter_temperature(250), 25.0);
    EXPECT_EQ(loaded_meter_temperature(1600), 150.0);
    EXPECT_EQ(loaded_meter_temperature(-200), -10.0);
}

} // namespace
