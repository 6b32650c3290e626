#include "instruments/display/calibration_6281.h"

#include "common/numbers.h"

#include <algorithm>
#include <cmath>

qint32 erased_calibration_default(int word) {
    return word <= 5 ? 400 : 15000;
}

qint32 repaired_at_opening(int word, qint32 value) {
    using namespace display_words;
    switch (word) {
    case kOutputDisplayStart:
    case kOutputDisplayEnd:
        return std::clamp(value, -1999, 9999);
    case kOutputMin:
    case kOutputMax:
        return std::clamp(value, 0, 2000);
    case kFrequencyFullScale:
        return value < 0 || value > 1000 ? 1000 : value;
    case kFilter:
        return value < 0 || value > 64 ? 4 : value;
    default:
        return value;
    }
}

OutputSetPoints output_set_points(qint32 firmware) {
    if (firmware > 0x220)
        return {27000, 58000};
    return {8300, 17500};
}

qint32 minimum_time_word(double seconds) {
    // The box shows a word's time with four decimals, which may round it
    // down by up to half a ten-thousandth of a second (less than 0.001 of a
    // step): a time left as shown must give its word again, not one less.
    return static_cast<qint32>(std::trunc(seconds / kMinimumTimeStep + 1e-3));
}

QString minimum_time_text(double seconds) {
    return format_fixed(seconds, 4);
}

bool second_range_gain_valid(qint32 word) {
    return word >= kSecondRangeGainLow && word <= kSecondRangeGainHigh;
}

std::optional<qint32> second_range_gain_word(double gain) {
    if (!std::isfinite(gain) || std::fabs(gain) > 1e9)
        return std::nullopt;
    const qint64 word = scale_to_int(gain, 2);
    if (word < kSecondRangeGainLow || word > kSecondRangeGainHigh)
        return std::nullopt;
    return static_cast<qint32>(word);
}
