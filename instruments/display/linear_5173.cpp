/*
 * Computes the V5173's range limits, flags word, five-digit shift and bounded dialog values, each
 * function working from its arguments alone.
 */
#include "instruments/display/linear_5173.h"

#include "instruments/display/display_values.h"
#include "instruments/display/display_words_5173.h"

#include <algorithm>
#include <cmath>

namespace w = display_words_5173;

RangeRules range_rules_5173(bool fiveDigit) {
    RangeRules r;
    r.displayLow = fiveDigit ? -20000 : -2000;
    r.displayHigh = fiveDigit ? 100000 : 10000;
    r.readBackDecimals = 2;
    r.readsBackEveryKind = false;
    return r;
}

DisplayMode display_mode_of_flags(qint32 flags) {
    switch ((flags & w::kDisplayModeMask) >> w::kDisplayModeShift) {
    case 1:
        return DisplayMode::Minimum;
    case 2:
        return DisplayMode::Maximum;
    default:
        return DisplayMode::Actual;
    }
}

// Decimals and kind are masked so that they cannot spill into other bits; the mode needs no mask,
// as its values 0 to 2 fit the two bits.
qint32 range_flags_5173(qint32 instrumentFlags, int decimals, int kindCode, DisplayMode mode) {
    return (instrumentFlags & w::kKeptBits) | (decimals & w::kDecimalsMask) |
           (kindCode & w::kKindMask) | (static_cast<int>(mode) << w::kDisplayModeShift);
}

bool five_digit_span_fits(double ua, double oa) {
    return std::fabs(ua - oa) <= kFiveDigitSpan;
}

// floor() and not a bare cast, which rounds towards zero: -1500 must give -2, so that the shifted
// end is 500 and not negative.
qint32 five_digit_k(double ua) {
    return static_cast<qint32>(std::floor(ua / 1000));
}

qint32 filter_5173(qint32 value) {
    return filter_of_position(filter_position(bounded_power_value(value, 8)));
}

// std::clamp() would be undefined with lower above upper, which a reversed range brings.
qint32 limit_within(qint32 value, qint32 lower, qint32 upper) {
    return std::max(std::min(value, upper), lower);
}

qint32 hysteresis_within(qint32 value) {
    return std::max(std::min(value, 6000), 1);
}
