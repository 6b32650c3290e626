/*
 * Corrects output codes from meter readings by straight lines through the measured points. The
 * computed codes stay fractional until dac_code rounds and bounds them, and each step gives
 * nothing instead of an infinite or undefined code.
 */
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

std::optional<ThreePoints> correct_pwm_three_point(const ThreePoints& nominal, double k,
                                                   const ThreePoints& readings) {
    static constexpr ThreePoints kTargets{-500.0, 0.0, 500.0};
    const double spanLow = readings[1] - readings[0];
    const double spanHigh = readings[2] - readings[1];
    if (spanLow == 0.0 || spanHigh == 0.0)
        return std::nullopt;
    ThreePoints codes{};
    for (std::size_t p = 0; p < codes.size(); ++p) {
        // The middle point uses the lower segment. With k = -1000 and readings -490, 0 and 510,
        // point 0 moves by -10 x -1000 / 490, about +20.4 codes.
        const double span = p < 2 ? spanLow : spanHigh;
        const double offset = kTargets[p] - readings[p];
        codes[p] = nominal[p] + offset * k / span;
        if (!std::isfinite(codes[p]))
            return std::nullopt;
    }
    return codes;
}

std::optional<qint32> dac_code(double code, bool halfEven, qint64 low, qint64 high) {
    if (!std::isfinite(code))
        return std::nullopt;
    const qint64 rounded = halfEven ? round_half_even(code) : round_half_away(code);
    // The bounds apply after rounding: with the default bounds 65535.4 passes as 65535, while
    // 65535.5 becomes 65536 and gives nothing.
    if (rounded < low || rounded > high)
        return std::nullopt;
    return static_cast<qint32>(rounded);
}
