/*
 * Builds the 33 support points of a temperature-sensor curve by pairing two columns index by
 * index: the sensor's input signal and the temperature reached there. sensor_curve_points() takes
 * the inputs from a constant column, or computes them for special curve 0, asks range_class_of()
 * for the matching range, and scales that range's temperatures to display units.
 * fill_sensor_curve() puts the result into the shared tables, using the temperature factor that
 * stands there at the time of the call, so the factor has to be set first.
 */
#include "dialogs/sensor_curves.h"

#include "common/numbers.h"
#include "common/shared.h"

#include <cmath>
#include <cstdlib>

namespace {

using Column = std::array<qint32, 33>;

// Input columns: tabulated values close to, but not equal to, the normalised
// resistance of the sensors; they are what the instruments were matched with.
constexpr Column kPt100_M50_P300 = {0,    330,  659,  986,  1313, 1639, 1964, 2287, 2610,
                                    2931, 3251, 3570, 3889, 4206, 4521, 4836, 5149, 5461,
                                    5771, 6081, 6389, 6695, 7001, 7306, 7609, 7912, 8213,
                                    8514, 8813, 9112, 9409, 9705, 10000};
// The index ties an input to its temperature: 1043 at index 3 belongs to -500 + 3 * 109.375 =
// -171.875, which rounds to -172 tenths of a degree.
constexpr Column kPt1000_M50_P300 = {0,    355,  699,  1043, 1381, 1714, 2050, 2380, 2710,
                                     3038, 3368, 3690, 4010, 4327, 4651, 4960, 5269, 5585,
                                     5896, 6200, 6500, 6802, 7105, 7404, 7702, 7993, 8295,
                                     8580, 8865, 9165, 9438, 9722, 10000};
// Pt-100 and Pt-1000 share this one.
constexpr Column kPt_M100_P500 = {0,    368,  737,  1105, 1282, 1462, 1643, 1819, 1993,
                                  2175, 2524, 2876, 3225, 3567, 3913, 4254, 4590, 4926,
                                  5265, 5594, 5926, 6254, 6576, 6903, 7220, 7540, 7856,
                                  8168, 8476, 8867, 9244, 9628, 10000};
constexpr Column kPt100_M100_P100 = {0,    321,  657,  979,  1303, 1625, 1950, 2252, 2563,
                                     2878, 3207, 3519, 3836, 4143, 4464, 4774, 5080, 5394,
                                     5702, 6015, 6323, 6636, 6937, 7253, 7552, 7863, 8162,
                                     8471, 8775, 9080, 9382, 9688, 10000};
// The gaps between inputs nearly double after point 24 (248 before it, 492 after it) because the
// temperature step doubles there too. This column and the runs in temperature_column() have to
// change together.
constexpr Column kPt100_M100_P300 = {0,    267,  533,  802,  1062, 1330, 1592, 1854, 2115,
                                     2372, 2626, 2885, 3141, 3397, 3651, 3907, 4164, 4418,
                                     4665, 4916, 5169, 5420, 5666, 5914, 6162, 6654, 7141,
                                     7626, 8105, 8587, 9061, 9534, 10000};
constexpr Column kNi200_M50_P300 = {0,    201,  402,  620,  839,  1062, 1290, 1528, 1769,
                                    2016, 2271, 2533, 2801, 3069, 3358, 3637, 3931, 4240,
                                    4547, 4861, 5192, 5529, 5876, 6234, 6602, 6985, 7380,
                                    7781, 8199, 8631, 9070, 9542, 10000};
constexpr Column kNi1000_M50_P300 = {0,    216,  441,  670,  905,  1146, 1393, 1646, 1903,
                                     2164, 2430, 2702, 2979, 3261, 3548, 3848, 4150, 4452,
                                     4768, 5088, 5417, 5746, 6096, 6453, 6808, 7173, 7550,
                                     7940, 8330, 8744, 9150, 9581, 10000};
// Point 16 is the middle of the range: input 4465 goes with 400, that is 40.0 °C.
constexpr Column kNi1000LG_M50_P130 = {0,    253,  509,  768,  1031, 1297, 1566, 1839, 2116,
                                       2396, 2680, 2967, 3259, 3554, 3854, 4157, 4465, 4777,
                                       5093, 5413, 5738, 6067, 6400, 6739, 7081, 7429, 7781,
                                       8139, 8501, 8868, 9240, 9617, 10000};

// Platinum resistance relative to R0 (Callendar-Van Dusen with the
// coefficients of IEC 60751).
double platinum_ratio(double t) {
    constexpr double A = 3.9083e-3;
    constexpr double B = -5.775e-7;
    constexpr double C = -4.183e-12;
    double r = 1.0 + A * t + B * t * t;
    // The cubic term belongs to temperatures below zero; above zero the quadratic form is
    // complete. At 100 °C the ratio is 1.385055, at -100 °C it is about 0.60256 with this term
    // included.
    if (t < 0.0)
        r += C * (t - 100.0) * t * t * t;
    return r;
}

// Special curve 0: the platinum characteristic from -150 to +100 °C in steps of
// 250 / 32 °C, normalised to 0 .. 10000.
Column special0_inputs() {
    Column c{};
    // Subtracting the ratio at -150 °C and dividing by the span pins the ends to exactly 0 and
    // 10000. In between the curve bends: point 16, at -25 °C, comes out as 5109 and not 5000.
    const double low = platinum_ratio(-150.0);
    const double span = platinum_ratio(100.0) - low;
    for (int i = 0; i < 33; ++i)
        c[i] = static_cast<qint32>(
            std::lround(10000.0 * (platinum_ratio(-150.0 + 7.8125 * i) - low) / span));
    return c;
}

// n / d with halves away from zero (d > 0).
qint32 divide_half_away(qint64 n, qint64 d) {
    // Rounding is done on the magnitude and the sign put back afterwards, because integer division
    // cuts towards zero. For -30000 / 32 = -937.5 this gives (60000 + 32) / 64 = 938, hence -938.
    const qint64 q = (std::llabs(n) * 2 + d) / (2 * d);
    return static_cast<qint32>(n < 0 ? -q : q);
}

// Tenths of a degree from `start` over `span` in 32 equal steps.
Column linear_temperatures(qint32 start, qint32 span) {
    // Every point is computed from the start and not from its neighbour, so rounding errors do not
    // add up and point 32 is exactly start + span.
    Column c{};
    for (int i = 0; i < 33; ++i)
        c[i] = divide_half_away(qint64(start) * 32 + qint64(span) * i, 32);
    return c;
}

// Tenths of a degree from `start` in runs of equal steps: {last point, step}.
struct Run {
    // The last point is included in its run, and the next run starts at the point after it.
    int until;
    qint32 step;
};
Column stepped_temperatures(qint32 start, std::initializer_list<Run> runs) {
    Column c{};
    // The start takes point 0, so the first run begins at point 1. The runs must rise in `until`
    // and end at 32: points past the last run would stay 0, and a larger `until` would write
    // beyond the column.
    c[0] = start;
    int i = 1;
    for (const Run& r : runs)
        for (; i <= r.until; ++i)
            c[i] = c[i - 1] + r.step;
    return c;
}

// The inputs are normalised to the range that range_class_of() gives for the same curve. A curve
// added here needs its class there as well, or its inputs are paired with the temperatures of the
// default range.
Column input_column(SensorCurve curve) {
    switch (curve) {
    case SensorCurve::Pt100_M50_P300:
        return kPt100_M50_P300;
    case SensorCurve::Pt1000_M50_P300:
        return kPt1000_M50_P300;
    case SensorCurve::Pt1000_M100_P500:
    case SensorCurve::Pt100_M100_P500:
        return kPt_M100_P500;
    case SensorCurve::Pt100_M100_P100:
        return kPt100_M100_P100;
    case SensorCurve::Pt100_M100_P300:
        return kPt100_M100_P300;
    case SensorCurve::Ni200_M50_P300:
        return kNi200_M50_P300;
    case SensorCurve::Ni1000LG_M50_P130:
        return kNi1000LG_M50_P130;
    case SensorCurve::Special0:
        return special0_inputs();
    // These are listed rather than covered by a default, so that a compiler which checks enum
    // switches can report a curve that was forgotten.
    case SensorCurve::Ni1000_M50_P300:
    case SensorCurve::Special1:
    case SensorCurve::Special2:
    case SensorCurve::Special3:
        break;
    }
    return kNi1000_M50_P300;
}

// From the range's low end up to its high end: evenly, or in the runs of
// steps the instruments were matched with.
Column temperature_column(TempRangeClass range) {
    const TempRange r = temperature_range(range);
    // Ranges are held in whole degrees, columns in tenths.
    const qint32 start = r.low * 10;
    switch (range) {
    case Range_M100_P300:
        // 24 steps of 10 °C lead from -100 to 140 °C, then 8 steps of 20 °C to 300 °C.
        return stepped_temperatures(start, {{24, 100}, {32, 200}});
    case Range_M100_P500:
        // The runs end at -40, 20, 400 and 500 °C: -1000 + 3 * 200 + 6 * 100 + 19 * 200 + 4 * 250
        // = 5000 tenths.
        return stepped_temperatures(start, {{3, 200}, {9, 100}, {28, 200}, {32, 250}});
    default:
        return linear_temperatures(start, (r.high - r.low) * 10);
    }
}

} // namespace

SensorCurve special_curve(int number) {
    switch (number) {
    case 1:
        return SensorCurve::Special1;
    case 2:
        return SensorCurve::Special2;
    case 3:
        return SensorCurve::Special3;
    // Number 0 arrives here, and so does a number outside 0 to 3.
    default:
        return SensorCurve::Special0;
    }
}

TempRangeClass range_class_of(SensorCurve curve) {
    switch (curve) {
    case SensorCurve::Pt100_M100_P100:
        return Range_M100_P100;
    case SensorCurve::Pt100_M100_P300:
        return Range_M100_P300;
    case SensorCurve::Pt1000_M100_P500:
    case SensorCurve::Pt100_M100_P500:
        return Range_M100_P500;
    case SensorCurve::Ni1000LG_M50_P130:
        return Range_M50_P130;
    case SensorCurve::Special0:
        return Range_M150_P100;
    case SensorCurve::Pt100_M50_P300:
    case SensorCurve::Pt1000_M50_P300:
    case SensorCurve::Ni200_M50_P300:
    case SensorCurve::Ni1000_M50_P300:
    case SensorCurve::Special1:
    case SensorCurve::Special2:
    case SensorCurve::Special3:
        break;
    }
    return Range_M50_P300;
}

// Scaling comes last, on temperatures already rounded to tenths. With a factor of 0.1 the point
// -391 becomes -39.1 and is stored as -39.
CurvePoints sensor_curve_points(SensorCurve curve, double factor) {
    CurvePoints p;
    p.in = input_column(curve);
    const Column t = temperature_column(range_class_of(curve));
    for (int i = 0; i < 33; ++i)
        p.out[i] = static_cast<qint32>(scale_to_int(t[i] * factor));
    return p;
}

void fill_sensor_curve(SensorCurve curve) {
    const CurvePoints p = sensor_curve_points(curve, shared().temperature.g_temperature_factor);
    shared().tables.g_table_in = p.in;
    shared().tables.g_table_out = p.out;
}

// Takes a plain integer, so a stored class number can be passed without a check. Range_M50_P300
// has no case of its own and shares the default with unknown numbers.
TempRange temperature_range(qint32 rangeClass) {
    switch (rangeClass) {
    case Range_M100_P100:
        return {-100, 100};
    case Range_M100_P300:
        return {-100, 300};
    case Range_M100_P500:
        return {-100, 500};
    case Range_M50_P130:
        return {-50, 130};
    case Range_M150_P100:
        return {-150, 100};
    default:
        return {-50, 300};
    }
}

QString temperature_range_text(qint32 rangeClass) {
    const TempRange r = temperature_range(rangeClass);
    // QString::number() writes a minus sign but no plus, so the plus is added here; zero would
    // read "+0°C".
    const auto degrees = [](int t) {
        return (t < 0 ? QString::number(t) : QLatin1Char('+') + QString::number(t)) +
               QStringLiteral("°C");
    };
    return degrees(r.low) + QStringLiteral(" ... ") + degrees(r.high);
}
