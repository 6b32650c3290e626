#pragma once

#include <QString>
#include <QtGlobal>
#include <array>

// The built-in temperature-sensor curves. A curve is 33 support points: the
// input point is the instrument's temperature-input signal in 1/100 % of its
// span (0 at the curve's lowest temperature, 10000 at its highest), the output
// point the temperature in tenths of a degree Celsius, scaled to the display.
enum class SensorCurve {
    Pt100_M50_P300,
    Pt1000_M50_P300,
    Pt1000_M100_P500,
    Pt100_M100_P100,
    Pt100_M100_P300,
    Pt100_M100_P500,
    Ni200_M50_P300,
    Ni1000_M50_P300,
    Ni1000LG_M50_P130,
    Special0, // platinum by its standard characteristic, -150 to +100 °C
    Special1, // the special curves 1 to 3 are the Ni-1000 -50 to +300 °C curve
    Special2,
    Special3,
};

// The temperature range of a curve, as the dialog hands it back to its opener.
enum TempRangeClass : qint32 {
    Range_M50_P300 = 0,
    Range_M100_P100 = 1,
    Range_M100_P300 = 2,
    Range_M100_P500 = 3,
    Range_M50_P130 = 4,
    Range_M150_P100 = 5, // special curve 0
};

struct CurvePoints {
    std::array<qint32, 33> in{};
    std::array<qint32, 33> out{};
};

// The curve with its temperatures x `factor` (display parts per tenth of a
// degree), rounded half to even.
CurvePoints sensor_curve_points(SensorCurve curve, double factor);

// Overwrites all 33 points of g_table_in / g_table_out with the curve, scaled
// by g_temperature_factor; nothing else changes.
void fill_sensor_curve(SensorCurve curve);

// The special curve a number stands for (0 to 3).
SensorCurve special_curve(int number);

TempRangeClass range_class_of(SensorCurve curve);

// The ends of a range class in whole degrees; an unknown class counts as the
// -50 to +300 °C class.
struct TempRange {
    int low = -50;
    int high = 300;
};
TempRange temperature_range(qint32 rangeClass);
// The range as a range window's line shows it: "-50°C ... +300°C".
QString temperature_range_text(qint32 rangeClass);
