/*
 * Bounds the V5281/V5376 calibration words read at opening: set points, display ends and frequency
 * full scale here, the other words through the V6281 rule.
 */
#include "instruments/display/calibration_5281.h"

#include "instruments/display/display_words.h"

#include <algorithm>

qint32 bounded_at_opening_5281(int word, qint32 value) {
    using namespace display_words;
    switch (word) {
    case kOutputLowCode:
        return value < 500 || value > 2500 ? kOutputSetPoints5281.low : value;
    case kOutputHighCode:
        return value < 2500 || value > 4000 ? kOutputSetPoints5281.high : value;
    case kOutputDisplayStart:
    case kOutputDisplayEnd:
        return std::clamp(value, -2000, 10000);
    case kFrequencyFullScale:
        // A negative value falls back to 1000, while one above 1001 is capped at 1001.
        if (value < 0)
            return 1000;
        return std::min(value, 1001);
    default:
        return repaired_at_opening(word, value);
    }
}
