/*
 * Checks the arithmetic that turns meter readings into the numbers written to a sensor module. The
 * mV and two-point cases expect codes corrected along straight lines through the readings, or an
 * outcome that says why there are none. The nanoamp cases expect a list of word numbers with
 * values, in a fixed order, and a separate tolerance check that names the first reading out of
 * bounds. Nothing here needs a link or shared state.
 */
#include "instruments/modules/sensor_module_codes.h"

#include <gtest/gtest.h>

namespace {

using O = OutputCorrection::Outcome;

// Exact readings of -500, 0 and 500 give a model's nominal codes. In the refused case the line
// from the low to the middle reading has 1825 / 370 = 4.93 codes per mV; the low reading is 80 mV
// too high, so its code would be 250 - 394.59 = -144.59.
TEST(SensorModuleCodes, MillivoltCodesByModel) {
    const struct {
        PwmModel model;
        ThreePoints readings;
        O outcome;
        std::array<qint32, 3> want;
    } cases[] = {
        {kPwmMod00, {-498.0, 1.0, 502.0}, O::Codes, {243, 2071, 3893}},
        {kPwmMod01, {-498.0, 1.0, 502.0}, O::Codes, {485, 4143, 7785}},
        {kPwmMod00, {-500, 0, 500}, O::Codes, {250, 2075, 3900}},
        {kPwmMod01, {-500, 0, 500}, O::Codes, {500, 4150, 7800}},
        // -144.59 would go out as the pattern 0xFF6F: refused.
        {kPwmMod00, {-420, -50, 580}, O::OutOfRange, {}},
        // Missing readings count as 0: no span.
        {kPwmMod00, {0, 0, 0}, O::EqualReadings, {}},
        {kPwmMod00, {-500, 0, 0}, O::EqualReadings, {}},
    };
    for (const auto& c : cases) {
        const PwmCodes got = mv_codes(c.model, c.readings);
        EXPECT_EQ(got.outcome, c.outcome) << c.readings[0];
        // Codes are compared only for this outcome; a refused case leaves them unchecked.
        if (c.outcome == O::Codes) {
            EXPECT_EQ(got.codes, c.want) << c.readings[0];
        }
    }
}

// The nominal codes move along the line through both readings. For 4.1 and 19.9 mA that is 3200 /
// 15.8 = 202.5 codes per mA, so the low code falls by 20.25 to 230 and the high one rises to 3470.
TEST(SensorModuleCodes, TwoPointOutputs) {
    const struct {
        SensorOutput output;
        double low;
        double high;
        O outcome;
        qint32 lowCode;
        qint32 highCode;
    } cases[] = {
        {kOutput4to20mA, 4.0, 20.0, O::Codes, 250, 3450},
        {kOutput4to20mA, 4.1, 19.9, O::Codes, 230, 3470},
        {kOutput4to20mA, 3.9, 20.3, O::Codes, 270, 3391},
        {kOutput4to20mA, 3.5, 21.0, O::Codes, 341, 3267},
        {kOutput4to20mA, 4.5, 19.0, O::Codes, 140, 3671},
        {kOutput4to20mA, 5.5, 21.5, O::OutOfRange, 0, 0}, // -50: within the bands, not the command
        // -134 would go out as the pattern 0xFF7A: refused.
        {kOutput4to20mA, 5.5, 18.0, O::OutOfRange, 0, 0},
        {kOutput4to20mA, 0, 0, O::EqualReadings, 0, 0},
        {kOutputPlusMinus1000mV, -1000, 1000, O::Codes, 250, 3750},
        {kOutputPlusMinus1000mV, -1010, 995, O::Codes, 267, 3759},
        // The low code computes to 232.5 and rounds to even.
        {kOutputPlusMinus1000mV, -990, 1010, O::Codes, 232, 3732},
    };
    for (const auto& c : cases) {
        const OutputCorrection got = sensor_output_codes(c.output, c.low, c.high);
        EXPECT_EQ(got.outcome, c.outcome) << c.low << " " << c.high;
        if (c.outcome == O::Codes) {
            EXPECT_EQ(got.lowCode, c.lowCode) << c.low << " " << c.high;
            EXPECT_EQ(got.highCode, c.highCode) << c.low << " " << c.high;
        }
    }
}

TEST(SensorModuleCodes, NanoampWordsInTheirOrder) {
    const NanoampReadings r{-0.5, 37, 150, 610, 5050};
    NanoampReadings kept;
    // Each value is 3900 divided by a reading, then scaled. The zero offset is taken off the 36 nA
    // reading only: 3900 / (37 + 0.5) = 104 gives word 2 as 10400, and 0.5 * 104 = 52 gives word
    // 11 as 5200.
    EXPECT_EQ(nanoamp_words(r, true, &kept),
              (QList<NanoampWord>{{2, 10400}, {11, 5200}, {3, 26000}, {4, 6393}, {5, 7723}}));
    // The third argument receives the quotients before they are scaled and rounded to words.
    EXPECT_DOUBLE_EQ(kept.r36, 3900 / 37.5);
    EXPECT_DOUBLE_EQ(kept.r0, 0.5 * 3900 / 37.5);
    // Without the 5000 nA reading word 5 is left out, and words 3 and 4 are scaled by 100 instead
    // of 1000: 3900 / 150 = 26 becomes 2600.
    EXPECT_EQ(nanoamp_words(r, false),
              (QList<NanoampWord>{{2, 10400}, {11, 5200}, {3, 2600}, {4, 639}}));
    EXPECT_EQ(nanoamp_words({0, 36, 146, 600, 5000}, true),
              (QList<NanoampWord>{{2, 10833}, {11, 0}, {3, 26712}, {4, 6500}, {5, 7800}}));
    // The zero offset beyond 32767 is kept whole; the link sends its pattern.
    EXPECT_EQ(nanoamp_words({-5, 33, 146, 600, 5000}, false).at(1), (NanoampWord{11, 51316}));
    EXPECT_TRUE(nanoamp_words({}, false).isEmpty());
}

// Readings are checked from 0 nA upwards and the first one out of bounds is reported, so each case
// keeps the earlier ones within theirs. The 5000 nA reading counts only when asked for: 4499 fails
// with it and passes without. The last case holds the lowest values still accepted.
TEST(SensorModuleCodes, NanoampTolerancesInTheirOrder) {
    const struct {
        NanoampReadings r;
        bool with5000;
        const char* title;
    } cases[] = {
        {{}, false, "Fehler Wert 36nA"}, // an empty 0 nA reading passes
        {{0.4, 36, 146, 600, 5000}, true, "Fehler Wert 0nA"},
        {{-5.1, 36, 146, 600, 5000}, true, "Fehler Wert 0nA"},
        {{0, 50.1, 146, 600, 5000}, true, "Fehler Wert 36nA"},
        {{0, 36, 129, 600, 5000}, true, "Fehler Wert 146nA"},
        {{0, 36, 146, 751, 5000}, true, "Fehler Wert 500nA"},
        {{0, 36, 146, 600, 4499}, true, "Fehler Wert 5500nA"},
        {{0, 36, 146, 600, 4499}, false, nullptr},
        {{-5, 33, 130, 500, 4500}, true, nullptr},
    };
    for (const auto& c : cases) {
        const auto fault = nanoamp_tolerance_fault(c.r, c.with5000);
        if (!c.title) {
            // The streamed part is evaluated only when the expectation fails, so an empty result
            // is not dereferenced.
            EXPECT_FALSE(fault) << fault->title.toStdString();
            continue;
        }
        // Must be an ASSERT, since the next line dereferences the result.
        ASSERT_TRUE(fault) << c.title;
        EXPECT_EQ(fault->title, QString::fromUtf8(c.title));
    }
    EXPECT_EQ(nanoamp_tolerance_fault({0.4, 36, 146, 600, 5000}, true)->text,
              QStringLiteral(
                  "Das Feld 0nA ist ausserhalb der Toleranz. Bitte korrigieren (0nA bis -5nA)"));
}

} // namespace
