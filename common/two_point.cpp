#include "common/two_point.h"

#include "common/numbers.h"

#include <cmath>

std::optional<double> two_point_code(double nLo, double nHi, double mLo, double mHi,
                                     double target) {
    const double span = mHi - mLo;
    if (span == 0.0 || !std::isfinite(span))
        return std::nullopt;
    const double code = nLo + (target - mLo) * (nHi - nLo) / span;
    if (!std::isfinite(code))
        return std::nullopt;
    return code;
}

std::optional<qint32> dac_code(double code, bool halfEven, qint64 low, qint64 high) {
    if (!std::isfinite(code))
        return std::nullopt;
    const qint64 rounded = halfEven ? round_half_even(code) : round_half_away(code);
    if (rounded < low || rounded > high)
        return std::nullopt;
    return static_cast<qint32>(rounded);
}
