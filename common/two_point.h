#pragma once

#include <QtGlobal>
#include <optional>

// The two-point output correction of the calibration windows: the window
// drives its output with the codes nLo and nHi, the user measures mLo and mHi
// with a meter, and the code that gives `target` is
//     nLo + (target - mLo) x (nHi - nLo) / (mHi - mLo)
// in double precision, unrounded. Nothing when the two readings are equal:
// they give no slope. Each window rounds and bounds the result by its own
// rule (dac_code below for the common one).
std::optional<double> two_point_code(double nLo, double nHi, double mLo, double mHi, double target);

// A computed code as the instrument takes it: rounded (halves to even, or away
// from zero) and inside [low, high]; nothing when it falls outside, so that a
// code is never sent wrapped to 16 bits.
std::optional<qint32> dac_code(double code, bool halfEven = true, qint64 low = 0,
                               qint64 high = 65535);
