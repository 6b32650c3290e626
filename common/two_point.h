#pragma once

#include <QtGlobal>
#include <array>
#include <optional>

// The two-point output correction of the calibration windows: the window
// drives its output with the codes nLo and nHi, the user measures mLo and mHi
// with a meter, and the code that gives `target` is
//     nLo + (target - mLo) x (nHi - nLo) / (mHi - mLo)
// in double precision, unrounded. Nothing when the two readings are equal:
// they give no slope. Each window rounds and bounds the result by its own
// rule (dac_code below for the common one).
std::optional<double> two_point_code(double nLo, double nHi, double mLo, double mHi, double target);

// The three-point voltage correction of the PWM outputs: the window drives the
// nominal codes of -500, 0 and +500 mV (index 0, 1, 2), the user types the
// three meter readings, and each point's code is
//     nominal + (target - reading) x k / span
// with k the code span per 500 mV (negative where codes fall as the voltage
// rises) and span the reading difference of the segment the point lies on:
// 0 mV minus -500 mV for the lower two points, +500 mV minus 0 mV for the
// upper one. Unrounded, like two_point_code (dac_code rounds on the decimal
// digits, so the order of the product does not move a code that lands on a
// half); nothing when a segment has no span.
using ThreePoints = std::array<double, 3>;
std::optional<ThreePoints> correct_pwm_three_point(const ThreePoints& nominal, double k,
                                                   const ThreePoints& readings);

// A computed code as the instrument takes it: rounded (halves to even, or away
// from zero) and inside [low, high]; nothing when it falls outside, so that a
// code is never sent wrapped to 16 bits.
std::optional<qint32> dac_code(double code, bool halfEven = true, qint64 low = 0,
                               qint64 high = 65535);
