/*
 * Does the arithmetic and bit handling of the limit dialogs without widgets or shared state.
 * Stored values are whole display parts; LimitScale turns them into the bounds that limit_rule()
 * and hysteresis_rule() put into a NumberRule, and stored_parts() takes the checked result back to
 * 32 bits.
 */
#include "dialogs/limit_rules.h"

#include "common/numbers.h"
#include "common/word_bits.h"
#include "dialogs/output_scaling.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Versions hold their digits in hexadecimal, 0x107 for V1.07, so a plain numeric comparison keeps
// them in order.
constexpr qint32 kFirstFirmwareWithResponseTime = 0x107;
constexpr qint32 kLastFirmwareWithResponseTime = 0x900;
constexpr qint32 kDefaultResponseTime = 4;
constexpr qint32 kLongestResponseTime = 64;

constexpr int kLed1Bit = 8;
constexpr int kLed2Bit = 9;
constexpr int kRelay1Bit = 10;
constexpr int kRelay2Bit = 11;

} // namespace

// The decimals make each listed range end at 2000 parts: 2.000, 20.00, 200.0 or 2000.
int conductivity_range_decimals(int rangeCode) {
    switch (rangeCode) {
    case 1: // 0 ... 2 uS
        return 3;
    case 2: // 0 ... 20 uS
    case 5: // 0 ... 20 mS
        return 2;
    case 3: // 0 ... 200 uS
    case 6: // 0 ... 200 mS
        return 1;
    default: // 0 ... 2000 uS, or no range
        return 0;
    }
}

int limit_decimals(LimitWords words, qint32 deviceType, qint32 configWord, qint32 optionWord,
                   std::optional<bool> millivolts) {
    const bool wide = words == LimitWords::Bits32;
    // 5294 and 0x5294 (21140) are different numbers, so the comparison must follow the word width.
    // A mode given in `millivolts` wins over bit 0, even when it is false.
    if (deviceType == (wide ? 0x5294 : 5294))
        return millivolts.value_or(has_bit(configWord, 0)) ? 0 : 2; // mV : pH
    // An option word of 0x50 gives range code 5 and so two decimals.
    if (wide && deviceType == 0x6307)
        return conductivity_range_decimals((optionWord >> 4) & 7);
    return display_decimals(configWord);
}

bool firmware_has_response_time(qint32 firmware) {
    return firmware >= kFirstFirmwareWithResponseTime && firmware <= kLastFirmwareWithResponseTime;
}

bool shows_response_time(LimitWords words, qint32 deviceType, qint32 firmware) {
    const bool displayInstrument = words == LimitWords::Bits16
                                       ? deviceType == 5173 || deviceType == 5281
                                       : deviceType == 0x5173 || deviceType == 0x5281 ||
                                             deviceType == 0x6281 || deviceType == 0x6573;
    return displayInstrument && firmware_has_response_time(firmware);
}

int response_time_position(qint32 time) {
    // Replacing outliers first keeps zero and negative numbers away from the logarithm and the
    // result within 0 to 6. For 3, log2 is about 1.58, which rounds to position 2.
    if (time < 1 || time > kLongestResponseTime)
        time = kDefaultResponseTime;
    return static_cast<int>(std::lround(std::log2(static_cast<double>(time))));
}

ContactInversion contact_inversion(qint32 configWord) {
    return {has_bit(configWord, kLed1Bit), has_bit(configWord, kLed2Bit),
            has_bit(configWord, kRelay1Bit), has_bit(configWord, kRelay2Bit)};
}

// Each step works on the result of the one before. From 0x0003, with only LED 1 and relay 2
// inverted, the word becomes 0x0903.
qint32 with_contact_inversion(qint32 configWord, const ContactInversion& inversion) {
    qint32 word = with_bit(configWord, kLed1Bit, inversion.led1);
    word = with_bit(word, kLed2Bit, inversion.led2);
    word = with_bit(word, kRelay1Bit, inversion.relay1);
    return with_bit(word, kRelay2Bit, inversion.relay2);
}

double LimitScale::scale() const {
    return std::pow(10.0, decimals);
}

double LimitScale::lower_bound() const {
    return lower / scale();
}

double LimitScale::upper_bound() const {
    return upper / scale();
}

double LimitScale::smallest_hysteresis() const {
    return 1.0 / scale();
}

// Ends of 0 and 1400 with two decimals give 1400 / 200 = 7.0. The 64-bit subtraction cannot
// overflow, whatever the two 32-bit ends are.
double LimitScale::largest_hysteresis() const {
    // From the parts, so that the half span carries no binary noise of two
    // divided ends.
    const qint64 span = std::abs(qint64{upper} - qint64{lower});
    return static_cast<double>(span) / (2.0 * scale());
}

QString LimitScale::shown(qint64 parts) const {
    return format_parts(parts, decimals);
}

namespace {

// Tested and quoted bounds are separate because limit_rule() sorts the first pair but not the
// second.
NumberRule field_rule(const LimitScale& scale, const LimitFieldTexts& texts, double low,
                      double high, double fallback, double quotedLow, double quotedHigh) {
    NumberRule r;
    r.low = low;
    r.high = high;
    r.fallback = fallback;
    r.decimals = scale.decimals;
    r.halfEven = true;
    r.invalidText = texts.invalid + format_plain(quotedLow) + texts.joiner +
                    format_plain(quotedHigh) + texts.end;
    r.invalidTitle = texts.invalidTitle;
    r.invalidIcon = PromptIcon::Critical;
    r.belowText = texts.below;
    r.aboveText = texts.above;
    r.adjustTitle = texts.adjustTitle;
    r.adjustIcon = PromptIcon::Information;
    return r;
}

} // namespace

// With a falling range of 1400 to 0 and two decimals, entries are tested against 0 to 14, while
// the message and the fallback keep the dialog's order and start from 14.
NumberRule limit_rule(const LimitScale& scale, const LimitFieldTexts& texts) {
    const double lower = scale.lower_bound();
    const double upper = scale.upper_bound();
    return field_rule(scale, texts, std::min(lower, upper), std::max(lower, upper), lower, lower,
                      upper);
}

NumberRule hysteresis_rule(const LimitScale& scale, const LimitFieldTexts& texts) {
    const double smallest = scale.smallest_hysteresis();
    const double largest = scale.largest_hysteresis();
    NumberRule r = field_rule(scale, texts, smallest, largest, smallest, smallest, largest);
    // For a span below two parts the largest hysteresis is smaller than the smallest one, so the
    // order of the two tests matters.
    r.order = NumberRule::BoundOrder::LowerThenUpper;
    return r;
}

// Saturates instead of wrapping: 3000000000 parts are stored as 2147483647.
qint32 stored_parts(const NumberCheck& check) {
    return static_cast<qint32>(std::clamp<qint64>(check.parts, std::numeric_limits<qint32>::min(),
                                                  std::numeric_limits<qint32>::max()));
}
