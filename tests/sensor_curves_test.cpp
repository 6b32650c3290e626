/*
 * Pins the points of each sensor curve: 33 pairs of an input from 0 to 10000 and a temperature,
 * which a factor scales to tenths of a degree (1.0) or whole degrees (0.1). The parameterised
 * tests run once for every curve in the list. The plain tests then look closer at rounding, uneven
 * temperature steps, the special curves and the range classes. These work on returned values
 * alone, while the last test goes through the shared tables and takes its factor from the shared
 * state.
 */
#include "dialogs/sensor_curves.h"

#include "common/shared.h"
#include "support/fixture.h"

#include <gtest/gtest.h>

namespace {

using enum SensorCurve;

// Three points of every curve: they tell each curve's input column and
// temperature column apart (the columns differ at every one of them).
struct CurveCase {
    SensorCurve curve;
    // Points 4, 16 and 31 of 0 to 32, the temperatures in tenths of a degree because the tests ask
    // for factor 1.0.
    qint32 in4, out4, in16, out16, in31, out31;
};

// Holds no state: the suite exists so that both TEST_P bodies run for each listed curve.
class EveryCurve : public ::testing::TestWithParam<CurveCase> {};

TEST_P(EveryCurve, PointsAtFactorOne) {
    const CurveCase c = GetParam();
    const CurvePoints p = sensor_curve_points(c.curve, 1.0);
    EXPECT_EQ(p.in[4], c.in4);
    EXPECT_EQ(p.out[4], c.out4);
    EXPECT_EQ(p.in[16], c.in16);
    EXPECT_EQ(p.out[16], c.out16);
    EXPECT_EQ(p.in[31], c.in31);
    EXPECT_EQ(p.out[31], c.out31);
}

TEST_P(EveryCurve, RisesFromTheRangeStartToItsEnd) {
    const SensorCurve curve = GetParam().curve;
    const CurvePoints p = sensor_curve_points(curve, 1.0);
    const TempRange range = temperature_range(range_class_of(curve));
    EXPECT_EQ(p.in[0], 0);
    EXPECT_EQ(p.in[32], 10000);
    // The range is in whole degrees and the column in tenths, hence the 10: a start of -50 must
    // read -500.
    EXPECT_EQ(p.out[0], range.low * 10);
    EXPECT_EQ(p.out[32], range.high * 10);
    // Both columns must rise strictly, so two neighbours that rounding made equal fail just as a
    // drop does.
    for (int i = 1; i < 33; ++i) {
        EXPECT_LT(p.in[i - 1], p.in[i]) << "point " << i;
        EXPECT_LT(p.out[i - 1], p.out[i]) << "point " << i;
    }
}

const char* curveName(SensorCurve curve) {
    // The enum's value is the index, so the names must stand in the order of the enumerators, and
    // a new curve needs its name at the matching place.
    static const char* const names[] = {"Pt100_M50_P300",  "Pt1000_M50_P300", "Pt1000_M100_P500",
                                        "Pt100_M100_P100", "Pt100_M100_P300", "Pt100_M100_P500",
                                        "Ni200_M50_P300",  "Ni1000_M50_P300", "Ni1000LG_M50_P130",
                                        "Special0",        "Special1",        "Special2",
                                        "Special3"};
    return names[static_cast<int>(curve)];
}

// GoogleTest needs a different name for each parameter of a suite, so no curve may be listed
// twice.
std::string curveTestName(const ::testing::TestParamInfo<CurveCase>& info) {
    return curveName(info.param.curve);
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// CurveCase; without it a failure would print the struct's raw bytes.
void PrintTo(const CurveCase& c, std::ostream* os) {
    *os << curveName(c.curve);
}

INSTANTIATE_TEST_SUITE_P(
    SensorCurves, EveryCurve,
    ::testing::Values(CurveCase{Pt100_M50_P300, 1313, -63, 5149, 1250, 9705, 2891},
                      CurveCase{Pt1000_M50_P300, 1381, -63, 5269, 1250, 9722, 2891},
                      CurveCase{Pt1000_M100_P500, 1282, -300, 4590, 1600, 9628, 4750},
                      CurveCase{Pt100_M100_P100, 1303, -750, 5080, 0, 9688, 938},
                      CurveCase{Pt100_M100_P300, 1062, -600, 4164, 600, 9534, 2800},
                      CurveCase{Pt100_M100_P500, 1282, -300, 4590, 1600, 9628, 4750},
                      CurveCase{Ni200_M50_P300, 839, -63, 3931, 1250, 9542, 2891},
                      CurveCase{Ni1000_M50_P300, 905, -63, 4150, 1250, 9581, 2891},
                      CurveCase{Ni1000LG_M50_P130, 1031, -275, 4465, 400, 9617, 1244},
                      CurveCase{Special0, 1306, -1188, 5109, -250, 9700, 922},
                      CurveCase{Special1, 905, -63, 4150, 1250, 9581, 2891},
                      CurveCase{Special2, 905, -63, 4150, 1250, 9581, 2891},
                      CurveCase{Special3, 905, -63, 4150, 1250, 9581, 2891}),
    curveTestName);

TEST(SensorCurves, Pt100From50BelowTo300InTenthsAndWholeDegrees) {
    const CurvePoints tenths = sensor_curve_points(Pt100_M50_P300, 1.0);
    EXPECT_EQ(tenths.in[1], 330);
    EXPECT_EQ(tenths.out[1], -391);
    EXPECT_EQ(tenths.in[5], 1639);
    EXPECT_EQ(tenths.out[5], 47);
    EXPECT_EQ(tenths.in[32], 10000);
    EXPECT_EQ(tenths.out[32], 3000);
    // The temperature column before scaling: halves away from zero.
    const std::vector<qint32> first9{-500, -391, -281, -172, -63, 47, 156, 266, 375};
    EXPECT_EQ(std::vector<qint32>(tenths.out.begin(), tenths.out.begin() + 9), first9);

    const CurvePoints whole = sensor_curve_points(Pt100_M50_P300, 0.1);
    // Point 5 lies at 4.6875 degrees: 47 in tenths above, 5 here.
    const std::vector<qint32> expected{-50, -39, -28, -17, -6, 5, 16, 27, 38};
    EXPECT_EQ(std::vector<qint32>(whole.out.begin(), whole.out.begin() + 9), expected);
    EXPECT_EQ(whole.out[32], 300);
    EXPECT_EQ(whole.in, tenths.in) << "the factor scales temperatures only";
}

TEST(SensorCurves, WholeDegreesRoundHalvesToEven) {
    // This range steps by 6.25 degrees, so every second even point falls on a half degree. 12.5
    // giving 12 and 62.5 giving 62 rule out rounding away from zero, which the column in tenths
    // uses; 37.5 giving 38 rules out cutting off.
    const CurvePoints p = sensor_curve_points(Pt100_M100_P100, 0.1);
    // -375, 125, 375, 625 and -625 tenths of a degree.
    EXPECT_EQ(p.out[10], -38);
    EXPECT_EQ(p.out[18], 12);
    EXPECT_EQ(p.out[22], 38);
    EXPECT_EQ(p.out[26], 62);
    EXPECT_EQ(p.out[6], -62);
}

TEST(SensorCurves, SteppedTemperatureColumns) {
    const CurvePoints wide = sensor_curve_points(Pt100_M100_P500, 1.0);
    // The checked points sit where the step changes: 20 degrees up to point 3, 10 from there to
    // point 9, 20 to point 28 and 25 to the end.
    EXPECT_EQ(wide.out[1], -800);
    EXPECT_EQ(wide.out[3], -400);
    EXPECT_EQ(wide.out[4], -300);
    EXPECT_EQ(wide.out[9], 200);
    EXPECT_EQ(wide.out[10], 400);
    EXPECT_EQ(wide.out[28], 4000);
    EXPECT_EQ(wide.out[29], 4250);
    const CurvePoints mid = sensor_curve_points(Pt100_M100_P300, 1.0);
    // Here the step doubles from 10 to 20 degrees after point 24.
    EXPECT_EQ(mid.out[24], 1400);
    EXPECT_EQ(mid.out[25], 1600);
}

TEST(SensorCurves, SpecialCurveZeroFollowsThePlatinumCharacteristic) {
    const CurvePoints p = sensor_curve_points(Special0, 1.0);
    // The input steps shrink as the temperature rises, from 329 at the start to 300 at the end,
    // while the temperature climbs evenly by 250 / 32 = 7.8125 degrees.
    const std::vector<qint32> start{0, 329, 656, 981, 1306, 1629, 1950, 2271, 2590};
    EXPECT_EQ(std::vector<qint32>(p.in.begin(), p.in.begin() + 9), start);
    EXPECT_EQ(p.in[30], 9399);
    EXPECT_EQ(p.in[31], 9700);
    EXPECT_EQ(p.in[32], 10000);
    EXPECT_EQ(p.out[7], -953);
    const std::vector<qint32> temps{-1500, -1422, -1344, -1266, -1188};
    EXPECT_EQ(std::vector<qint32>(p.out.begin(), p.out.begin() + 5), temps);
}

TEST(SensorCurves, SpecialCurvesOneToThreeAreTheNi1000Curve) {
    const CurvePoints ni = sensor_curve_points(Ni1000_M50_P300, 0.1);
    for (int n = 1; n <= 3; ++n) {
        const CurvePoints s = sensor_curve_points(special_curve(n), 0.1);
        EXPECT_EQ(s.in, ni.in) << n;
        EXPECT_EQ(s.out, ni.out) << n;
    }
    // Zero and a number beyond the three both lead to Special0.
    EXPECT_EQ(special_curve(0), Special0);
    EXPECT_EQ(special_curve(7), Special0);
}

TEST(SensorCurves, RangeClassesAndTheirLines) {
    EXPECT_EQ(range_class_of(Pt100_M50_P300), Range_M50_P300);
    EXPECT_EQ(range_class_of(Pt1000_M100_P500), Range_M100_P500);
    EXPECT_EQ(range_class_of(Ni1000LG_M50_P130), Range_M50_P130);
    EXPECT_EQ(range_class_of(Special0), Range_M150_P100);
    EXPECT_EQ(range_class_of(Special2), Range_M50_P300);
    // The place in this list is the class number passed to temperature_range_text, so the order
    // matters.
    const QStringList lines{"-50°C ... +300°C",  "-100°C ... +100°C", "-100°C ... +300°C",
                            "-100°C ... +500°C", "-50°C ... +130°C",  "-150°C ... +100°C"};
    for (int c = 0; c < lines.size(); ++c)
        EXPECT_EQ(temperature_range_text(c), lines.at(c)) << c;
    EXPECT_EQ(temperature_range_text(9), lines.at(0)) << "an unknown class reads as the first";
    EXPECT_EQ(temperature_range_text(-1), lines.at(0));
}

class FillSensorCurve : public DyroTest {};

TEST_F(FillSensorCurve, ReplacesAllPointsAndNothingElse) {
    TableState& t = shared().tables;
    // Marker values in both columns, so that a point the fill leaves out shows up in the
    // comparison below.
    t.g_table_in.fill(77);
    t.g_table_out.fill(-77);
    t.g_lin_in_start_norm = 12.5;
    // fill_sensor_curve takes no factor and must read this one, which is why the ends below are
    // -50 and 130 instead of -500 and 1300.
    shared().temperature.g_temperature_factor = 0.1;
    fill_sensor_curve(Ni1000LG_M50_P130);
    const CurvePoints p = sensor_curve_points(Ni1000LG_M50_P130, 0.1);
    EXPECT_EQ(t.g_table_in, p.in);
    EXPECT_EQ(t.g_table_out, p.out);
    EXPECT_EQ(t.g_table_out[0], -50);
    EXPECT_EQ(t.g_table_out[32], 130);
    EXPECT_EQ(t.g_lin_in_start_norm, 12.5);
    EXPECT_EQ(shared().temperature.g_temperature_factor, 0.1);
}

} // namespace
