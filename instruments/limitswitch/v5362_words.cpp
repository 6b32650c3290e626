/*
 * Converts between the integer input units of the instrument's words and the percent or °C figures
 * on screen, and prepares loaded and outgoing words. The Amplifier passed in carries the factor
 * and bounds, so the functions share no state apart from the word numbers handed to shared().
 * Loaded values are clamped silently, and the flags word is rebuilt from its old bits.
 */
#include "instruments/limitswitch/v5362_words.h"

#include "common/entry_rules.h"
#include "common/numbers.h"
#include "common/shared.h"

#include <algorithm>
#include <cmath>

namespace v5362 {

void set_limit_word_numbers() {
    shared().limits.set_word_numbers(word::kFlags, word::kLimit1, word::kLimit2, word::kHysteresis1,
                                     word::kHysteresis2);
}

namespace {

// A bound as the window names it: shown with one decimal and read back.
double shown_bound(qint32 units, const Amplifier& a) {
    // The detour through text makes the bound equal to what the user reads at one decimal; plain
    // division is the fallback if the text does not parse.
    return parse_number(value_text(units, a)).value_or(units / a.factor());
}

} // namespace

double Amplifier::shown_lower() const {
    return shown_bound(lower(), *this);
}

double Amplifier::shown_upper() const {
    return shown_bound(upper(), *this);
}

double Amplifier::largest_hysteresis() const {
    return std::fabs(shown_upper() - shown_lower()) / 2.0;
}

TextPair Amplifier::unit_text() const {
    return current ? TextPair{"% liegen", "%"} : TextPair{"°C liegen.", "°C"};
}

Amplifier amplifier_of(qint32 flags) {
    return Amplifier{(flags & kCurrentInputBit) != 0};
}

qint32 to_units(double shown, const Amplifier& a) {
    return static_cast<qint32>(round_half_even(shown * a.factor()));
}

QString value_text(qint32 units, const Amplifier& a) {
    return format_pattern(units / a.factor(), QStringLiteral("##0.0"));
}

QString hysteresis_text(qint32 units, const Amplifier& a) {
    return format_pattern(units / a.factor(), QStringLiteral("##0.#0"));
}

qint32 loaded_value(qint32 read, const Amplifier& a) {
    return std::clamp(read, a.lower(), a.upper());
}

qint32 loaded_hysteresis(qint32 read, const Amplifier& a) {
    return std::max(std::min(read, a.largest_read_hysteresis()), 1);
}

qint32 flags_to_write(qint32 flags, const Amplifier& a, bool relay1Inverted, bool relay2Inverted) {
    // The three bits are cleared first so that a false argument turns its bit off; other bits pass
    // through. With the Pt100 input and only relay 2 inverted, 0x413 becomes 0x003 and then 0x803.
    qint32 out = flags & ~(kCurrentInputBit | kRelay1InvertedBit | kRelay2InvertedBit);
    if (a.current)
        out |= kCurrentInputBit;
    if (relay1Inverted)
        out |= kRelay1InvertedBit;
    if (relay2Inverted)
        out |= kRelay2InvertedBit;
    return out;
}

} // namespace v5362
