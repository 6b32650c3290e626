/*
 * Checks the calibration arithmetic of the 5307 and 6307 families as plain functions, without a
 * window or an instrument. Typed factors and measured currents go in, and the words for the
 * instrument come out. The cases sit on the edges: the limits of a signed word, exact halves in
 * rounding, the firmware step between set points, and -1 as the content of an erased word.
 */
#include "instruments/conductivity/calibration_5307.h"
#include "instruments/conductivity/calibration_6307.h"

#include <gtest/gtest.h>

namespace {

// One count is a millionth, so 0.015584 becomes 15584. A value beyond -32768 to 32767 gives no
// word at all instead of wrapping round. Halves go to the even neighbour: 12.5 to 12, 13.5 to 14.
TEST(KFactor5307, WhatIsTakenFitsOneSignedWord) {
    const struct {
        double typed;
        std::optional<qint32> word;
    } cases[] = {
        {0.015584, 15584},        {-0.032768, -32768},
        {0.032767, 32767},        {0.0, 0},
        {0.0000125, 12}, // halves to even
        {0.0000135, 14},          {-0.032769, std::nullopt},
        {0.032768, std::nullopt}, {0.04, std::nullopt},
        {-0.03278, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(k_factor_word(c.typed), c.word) << c.typed;
    EXPECT_EQ(k_factor_text(123), QStringLiteral("0.000123"));
    EXPECT_EQ(k_factor_text(-32768), QStringLiteral("-0.032768"));
    // An erased word is replaced by the Pt100 default, whereas 0 is a valid factor and stays.
    EXPECT_EQ(k_factor_at_opening(-1), kKFactorPt100);
    EXPECT_EQ(k_factor_at_opening(0), 0);
}

TEST(Probe5307, InductiveProbeOnlyOnAV5768WithBit8) {
    EXPECT_EQ(ad_base_word(0x5768, 0x0100), 38);
    EXPECT_EQ(ad_base_word(0x5768, 0x00FF), 9);
    EXPECT_EQ(ad_base_word(0x5307, 0x0100), 9);
    EXPECT_EQ(ad_base_word(-1, -1), 9); // an erased instrument is no V5768
    // Choosing the inductive probe sets bit 8 and clears the low four bits: 0x002F becomes 0x0120.
    // Going back clears bit 8 alone, and the other bits are kept both ways.
    EXPECT_EQ(probe_config(0x002F, true), 0x0120);
    EXPECT_EQ(probe_config(0x012F, false), 0x002F);
    EXPECT_EQ(probe_config(0x8000, true), 0x8100);
}

TEST(Defaults5307, OnlyAnInstrumentWithoutAProbeFactorGetsThem) {
    // The accepted range is 500 to 1500 with both ends included.
    for (const qint32 v : {-1, 0, 499, 1501, 32767})
        EXPECT_TRUE(needs_factory_defaults(v)) << v;
    for (const qint32 v : {500, 1000, 1010, 1500})
        EXPECT_FALSE(needs_factory_defaults(v)) << v;
}

TEST(Output5307, CodesFor0And20mAFromTheRowsSetPoints) {
    const struct {
        int row;
        double low, high;
        qint32 lowCode, highCode;
    } cases[] = {
        {0, 3.6, 18.2, 1007, 3747},
        {2, 1.5, 9.5, 1222, 3597},
        {1, 3.5, 18.5, 1033, 3700},
        // 1500 - 125 x 1.5 = 1312.5 and 1500 + 125 x 18.5 = 3812.5: ties go to the even code.
        {0, 1.5, 17.5, 1312, 3812},
    };
    for (const auto& c : cases) {
        const auto row = std::find_if(output_rows_5307().begin(), output_rows_5307().end(),
                                      [&c](const OutputRow5307& r) { return r.index == c.row; });
        ASSERT_NE(row, output_rows_5307().end());
        // A straight line through the two readings is extended to the targets 0 and 20. In the
        // first case the set points 1500 and 3500 read 3.6 and 18.2, or 136.99 codes per mA: 1500
        // - 136.99 x 3.6 = 1007 and 1500 + 136.99 x 16.4 = 3747.
        const OutputCorrection r =
            output_correction(row->setPoints(), c.low, c.high, kLowTarget5307, kHighTarget5307);
        ASSERT_EQ(r.outcome, OutputCorrection::Outcome::Codes) << c.row;
        EXPECT_EQ(r.lowCode, c.lowCode) << c.row << " " << c.low;
        EXPECT_EQ(r.highCode, c.highCode) << c.row << " " << c.high;
    }
}

TEST(Output6307, SetPointsByRowAndFirmware) {
    const struct {
        qint32 firmware;
        int row;
        qint32 low, high, span;
    } cases[] = {
        {0x221, 0, 27000, 58000, 31000}, {0x221, 1, 25000, 38000, 13000},
        {0x220, 0, 8300, 17500, 9200},   {0x220, 1, 7700, 11750, 4050},
        {-1, 0, 8300, 17500, 9200}, // an erased version word
    };
    // The higher set points start at firmware 0x221. An erased version word of -1 falls below that
    // and gets the lower ones.
    for (const auto& c : cases) {
        const OutputSetPoints p = output_set_points_6307(c.firmware, c.row);
        EXPECT_EQ(p.low, c.low) << c.firmware << " " << c.row;
        EXPECT_EQ(p.high, c.high);
        EXPECT_EQ(p.span(), c.span);
    }
    const OutputCorrection r = output_correction(output_set_points_6307(0x221, 0), 4.02, 19.95,
                                                 kLowTarget6307, kHighTarget6307);
    EXPECT_EQ(r.lowCode, 21123);
    EXPECT_EQ(r.highCode, 58097);
}

TEST(Captures6307, EachRangePointHasItsMinimumInTheWordBefore) {
    QList<int> words;
    for (const CapturePoint6307& p : capture_points_6307()) {
        // Range points lie in the odd words 41 to 59, so their minimums fill the even words 40 to
        // 58 between them.
        EXPECT_EQ(minimum_word_6307(p.minimumBox), p.word - 1) << p.box;
        words << p.word;
    }
    EXPECT_EQ(words, (QList<int>{41, 43, 45, 47, 49, 51, 53, 55, 57, 59}));
}

} // namespace
