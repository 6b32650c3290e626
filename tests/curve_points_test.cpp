/*
 * Pins down how the points of a 33-point curve are encoded, typed, shown and checked. A point is
 * an integer whose meaning depends on its PointScale: 100 % is 10000 under Percent, 5000 under
 * ZeroToFive and 10000 under FourToTwenty, where 0 % is 2000. Type codes or flags choose the
 * scale, and the conversions go through the percentage. The other tests cover the editor's scroll
 * bars, the recognition of a stored curve's types, and the range word, which is the one part that
 * writes shared state.
 */
#include "common/shared.h"
#include "instruments/isolating/curve_points.h"
#include "instruments/isolating/range_model.h"
#include "support/fixture.h"

#include <gtest/gtest.h>

namespace {

using CellOutcome = CurveCellCheck::Outcome;

// Flags exactly one encoding as the present one, which is what a conversion needs to know about
// its source.
FlaggedScales only(PointScale s) {
    FlaggedScales f;
    f.percent = s == PointScale::Percent;
    f.zeroToFive = s == PointScale::ZeroToFive;
    f.fourToTwenty = s == PointScale::FourToTwenty;
    return f;
}

// The same code can differ between the two sides: 5 means 4..20 mA for an output but percent for
// an input, and 6 the other way round. Codes without a scale of their own fall back to percent.
TEST(CurvePoints, TypeCodesChooseTheEncoding) {
    EXPECT_EQ(input_scale(2), PointScale::ZeroToFive);
    EXPECT_EQ(input_scale(6), PointScale::FourToTwenty);
    EXPECT_EQ(output_scale(2), PointScale::ZeroToFive);
    EXPECT_EQ(output_scale(5), PointScale::FourToTwenty);
    for (const int code : {0, 1, 3, 4, 5, 7, -1})
        EXPECT_EQ(input_scale(code), PointScale::Percent) << code;
    for (const int code : {0, 1, 3, 4, 6})
        EXPECT_EQ(output_scale(code), PointScale::Percent) << code;
}

TEST(CurvePoints, ReencodingKeepsThePercentageWithHalvesToEven) {
    // 100 % under 0..10 V, then 0..5 V, then 4..20 mA.
    const qint32 half = reencode_point(10000, only(PointScale::Percent), PointScale::ZeroToFive);
    // At 0..5 V one percent is 50 steps, at 4..20 mA it is 80 steps above 2000. So 100 % gives
    // 5000 here and 2000 + 8000 = 10000 in the next step.
    EXPECT_EQ(half, 5000);
    EXPECT_EQ(reencode_point(half, only(PointScale::ZeroToFive), PointScale::FourToTwenty), 10000);
    // 3.125 % under 4..20 mA to a percent type: 312.5 goes to the even 312.
    EXPECT_EQ(reencode_point(2250, only(PointScale::FourToTwenty), PointScale::Percent), 312);
    EXPECT_EQ(reencode_point(2000, only(PointScale::FourToTwenty), PointScale::Percent), 0);
    EXPECT_EQ(reencode_point(5000, only(PointScale::Percent), PointScale::FourToTwenty), 6000);
    // 6000 is (6000 - 2000) / 80 = 50 %, and 50 % of the 0..5 V scale is 2500.
    EXPECT_EQ(reencode_point(6000, only(PointScale::FourToTwenty), PointScale::ZeroToFive), 2500);
    // The same encoding, or nothing flagged, changes nothing.
    for (const PointScale s :
         {PointScale::Percent, PointScale::ZeroToFive, PointScale::FourToTwenty}) {
        EXPECT_EQ(reencode_point(1234, only(s), s), 1234);
        EXPECT_EQ(reencode_point(1234, FlaggedScales{}, s), 1234);
    }
}

// The position of the set flag names the encoding, and the two lists differ in length and order:
// six flags for inputs, five for outputs.
TEST(CurvePoints, FlagsNameTheirEncodings) {
    const FlaggedScales in = flagged_input_scales({false, false, false, false, false, true});
    EXPECT_TRUE(in.fourToTwenty);
    EXPECT_FALSE(in.percent || in.zeroToFive);
    const FlaggedScales out = flagged_output_scales({false, true, false, false, false});
    EXPECT_TRUE(out.zeroToFive);
    EXPECT_FALSE(out.percent || out.fourToTwenty);
    EXPECT_TRUE(flagged_output_scales({false, false, false, true, false}).percent);
}

TEST(CurvePoints, CellsAreCheckedAndStoredByTheirEncoding) {
    struct Case {
        const char* text;
        PointScale scale;
        CellOutcome outcome;
        // The stored integer in the cell's own encoding. A refused cell stores 0 %, which is 2000
        // under 4..20 mA and 0 otherwise.
        qint32 point;
        const char* shown;
    };
    // Cells may run from -105 to 105 %; under 4..20 mA that is 2000 + 105 * 80 = 10400 and 2000 -
    // 8400 = -6400. An empty cell or a lone minus counts as 0 %. The stored and shown values round
    // differently: 0.125 is stored as the even 12 but shown as 0.13.
    const Case cases[] = {
        {"", PointScale::Percent, CellOutcome::Accepted, 0, "0.00"},
        {"", PointScale::FourToTwenty, CellOutcome::Accepted, 2000, "0.00"},
        {"-", PointScale::ZeroToFive, CellOutcome::Accepted, 0, "0.00"},
        {"105", PointScale::Percent, CellOutcome::Accepted, 10500, "105.00"},
        {"-105", PointScale::Percent, CellOutcome::Accepted, -10500, "-105.00"},
        {"105", PointScale::ZeroToFive, CellOutcome::Accepted, 5250, "105.00"},
        {"-105", PointScale::ZeroToFive, CellOutcome::Accepted, -5250, "-105.00"},
        {"105", PointScale::FourToTwenty, CellOutcome::Accepted, 10400, "105.00"},
        {"-105", PointScale::FourToTwenty, CellOutcome::Accepted, -6400, "-105.00"},
        {"0.125", PointScale::Percent, CellOutcome::Accepted, 12, "0.13"},
        {"0.375", PointScale::Percent, CellOutcome::Accepted, 38, "0.38"},
        {"7.5", PointScale::Percent, CellOutcome::Accepted, 750, "7.50"},
        {"5", PointScale::Percent, CellOutcome::Accepted, 500, "5.00"},
        {"3,13", PointScale::Percent, CellOutcome::Accepted, 313, "3.13"},
        {"105.01", PointScale::Percent, CellOutcome::OutOfRange, 0, "0.00"},
        {"-105.01", PointScale::FourToTwenty, CellOutcome::OutOfRange, 2000, "0.00"},
        {"abc", PointScale::ZeroToFive, CellOutcome::NotANumber, 0, "0.00"},
        {"1,2,3", PointScale::Percent, CellOutcome::NotANumber, 0, "0.00"},
    };
    for (const Case& c : cases) {
        const CurveCellCheck r = evaluate_curve_cell(QString::fromUtf8(c.text), c.scale);
        EXPECT_EQ(r.outcome, c.outcome) << c.text;
        EXPECT_EQ(r.point, c.point) << c.text;
        EXPECT_EQ(r.text, QString::fromUtf8(c.shown)) << c.text;
    }
}

TEST(CurvePoints, PointsAreShownAsPercentOfTheirType) {
    EXPECT_EQ(point_text(9600, input_scale(3)), "96.00");
    EXPECT_EQ(point_text(9600, input_scale(2)), "192.00");
    // A point below 2000 is a negative percentage under 4..20 mA: (0 - 2000) / 80 = -25.
    EXPECT_EQ(point_text(0, output_scale(5)), "-25.00");
    EXPECT_EQ(point_text(2000, output_scale(5)), "0.00");
    EXPECT_EQ(point_text(9600, output_scale(5)), "95.00");
    // The minus sign has to survive although the whole part of the number is 0.
    EXPECT_EQ(point_text(-15, input_scale(1)), "-0.15");
}

// The 33 rows lie 100 / 32 = 3.125 % apart. Row 3 is 9.375 and must read 9.37, where rounding
// would give 9.38.
TEST(CurvePoints, FixedTextsAreCutNotRounded) {
    const QStringList expected{"0.00",  "3.12",  "6.25",  "9.37",  "12.50", "15.62", "18.75",
                               "21.87", "25.00", "28.12", "31.25", "34.37", "37.50", "40.62",
                               "43.75", "46.87", "50.00", "53.12", "56.25", "59.37", "62.50",
                               "65.62", "68.75", "71.87", "75.00", "78.12", "81.25", "84.37",
                               "87.50", "90.62", "93.75", "96.87", "100.00"};
    for (int row = 0; row < 33; ++row)
        EXPECT_EQ(fixed_percent_text(row), expected[row]) << row;
}

TEST(CurvePoints, ColumnsAreCheckedInTheOrderOfTheRowTexts) {
    // Sorting a copy and comparing it with 0 to 32 proves that each column is checked exactly
    // once.
    std::array<int, 33> sorted = kCellCheckOrder;
    std::sort(sorted.begin(), sorted.end());
    for (int i = 0; i < 33; ++i)
        EXPECT_EQ(sorted[i], i);
    // The columns are ordered as texts, not as numbers, so "10" to "19" come before "2" and column
    // 12 before column 5.
    for (size_t i = 1; i < kCellCheckOrder.size(); ++i)
        EXPECT_LT(QString::number(kCellCheckOrder[i - 1]), QString::number(kCellCheckOrder[i]));
    const auto* twelve = std::find(kCellCheckOrder.begin(), kCellCheckOrder.end(), 12);
    const auto* five = std::find(kCellCheckOrder.begin(), kCellCheckOrder.end(), 5);
    EXPECT_LT(twelve, five);
}

// The layout holds the full width and height, then the bar lengths at that size. A bar appears
// when the window is smaller than the full size and is shortened by the overhang. Its large step
// is a fifth and its small step a fiftieth of the range: 835 gives 167 and 16.7, rounded to 17.
// Without overhang the range is 50, not 0.
TEST(CurvePoints, ScrollRangesFollowTheOverhang) {
    const CurveEditorLayout layout{11505, 8835, 11265, 8595};
    CurveBars b = curve_bars(layout, 11505, 8835);
    EXPECT_FALSE(b.hVisible);
    EXPECT_FALSE(b.vVisible);
    EXPECT_EQ(b.h.max, 50);
    EXPECT_EQ(b.h.large, 10);
    EXPECT_EQ(b.h.small, 1);
    EXPECT_EQ(b.v.max, 50);
    b = curve_bars(layout, 11505 - 1000, 8835);
    EXPECT_TRUE(b.hVisible);
    EXPECT_FALSE(b.vVisible);
    EXPECT_EQ(b.h.max, 1000);
    EXPECT_EQ(b.h.large, 200);
    EXPECT_EQ(b.h.small, 20);
    EXPECT_EQ(b.hWidth, 11265 - 1000);
    b = curve_bars(layout, 20000, 8000);
    EXPECT_TRUE(b.vVisible);
    EXPECT_EQ(b.v.max, 835);
    EXPECT_EQ(b.v.large, 167);
    EXPECT_EQ(b.v.small, 17);
    EXPECT_EQ(b.vHeight, 8595 - 835);
    // Halves go to even: 125 / 50 = 2.5.
    EXPECT_EQ(curve_scroll_range(1125, 1000).small, 2);
}

TEST(CurvePoints, RecognitionOfTheChooser) {
    struct Case {
        qint32 word, in0, in32, out0, out32;
        int input, output;
    };
    // The upper hex digit of the word chooses the input and the lower one the output; the end
    // points settle what the digit leaves open. With 0x10 only an in32 of exactly 5000 gives input
    // 1, with 0x30 any in0 other than 0 gives input 5, and with 0x02 only an out0 of exactly 2000
    // gives output 4. Unknown digits give 0.
    const Case cases[] = {
        {0x12, 0, 5000, 2000, 10000, 1, 4},  {0x10, 0, 4999, 0, 10000, 2, 0},
        {0x10, 0, 5001, 0, 10000, 2, 0},     {0x20, 7, 7, 0, 10000, 3, 0},
        {0x30, 0, 10000, 0, 10000, 4, 0},    {0x30, 1, 10000, 0, 10000, 5, 0},
        {0x30, 2000, 10000, 0, 10000, 5, 0}, {0x30, -5, 10000, 0, 10000, 5, 0},
        {0x02, 0, 10000, 2001, 10000, 0, 3}, {0x02, 0, 10000, 2000, 10000, 0, 4},
        {0x01, 0, 10000, 0, 5000, 0, 1},     {0x01, 0, 10000, 0, 10000, 0, 2},
        {0x40, 0, 10000, 0, 10000, 0, 0},    {0x53, 0, 10000, 0, 10000, 0, 0},
        {0x0F, 0, 10000, 0, 10000, 0, 0},    {-1, -1, -1, -1, -1, 0, 0},
    };
    for (const Case& c : cases) {
        const CurveTypes t = recognise_curve_types(c.word, c.in0, c.in32, c.out0, c.out32);
        EXPECT_EQ(t.input, c.input) << c.word << " " << c.in0;
        EXPECT_EQ(t.output, c.output) << c.word << " " << c.out0;
    }
}

class CurveRangeCode : public DyroTest {};

TEST_F(CurveRangeCode, OptionsMakeTheRangeWordAndRecord) {
    // Input option 5 contributes 0x30 and output option 1 contributes 0x01. The table record holds
    // the word and then each option plus one, so 6 and 2.
    store_curve_range_code(5, 1);
    EXPECT_EQ(shared().instrument.g_config_word, 0x31);
    // A reference, so the checks after the second store see the new contents.
    const auto& p = shared().tables.g_table_params;
    EXPECT_EQ(p[0], 0x31);
    EXPECT_EQ(p[1], 6);
    EXPECT_EQ(p[2], 2);
    // A side without a selection keeps its code and adds no bits.
    store_curve_range_code(std::nullopt, 3);
    // Output option 3 contributes 0x02. The input's bits are gone from the word, while its code 6
    // in the record stays from the first store.
    EXPECT_EQ(shared().instrument.g_config_word, 0x02);
    EXPECT_EQ(p[0], 0x02);
    EXPECT_EQ(p[1], 6);
    EXPECT_EQ(p[2], 4);
}

} // namespace
