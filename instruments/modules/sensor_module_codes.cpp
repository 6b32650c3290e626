/*
 * Computes correction values for a sensor module from measured readings. mv_codes and
 * sensor_output_codes return output codes or the reason there are none; nanoamp_words first has
 * the readings checked by nanoamp_tolerance_fault and then turns them into scaled integer words.
 * Nothing is sent or stored here.
 */
#include "instruments/modules/sensor_module_codes.h"

#include <cmath>

PwmCodes mv_codes(const PwmModel& model, const ThreePoints& readings) {
    using O = OutputCorrection::Outcome;
    const auto codes = correct_pwm_three_point(model.nominal, model.span, readings);
    if (!codes)
        return {O::EqualReadings, {}};
    PwmCodes out;
    for (std::size_t p = 0; p < out.codes.size(); ++p) {
        const auto code = dac_code((*codes)[p]);
        // One code out of range rejects the whole set, so a caller does not get a partly filled
        // one.
        if (!code)
            return {O::OutOfRange, {}};
        out.codes[p] = *code;
    }
    return out;
}

OutputCorrection sensor_output_codes(const SensorOutput& output, double lowReading,
                                     double highReading) {
    using O = OutputCorrection::Outcome;
    // Maps the target range to 0 to 16, and q is then the change on that scale per code step. With
    // targets 0 and 16, span 1600, nLo 400 and readings 1 and 17, q is 0.01, low is 400 - 100 =
    // 300 and high is 300 + 1600 = 1900.
    const double f = 16.0 / (output.highTarget - output.lowTarget);
    const double sLo = (lowReading - output.lowTarget) * f;
    const double sHi = (highReading - output.lowTarget) * f;
    const double q = (sHi - sLo) / output.span;
    // Equal readings give q = 0. Equal targets or a span of 0 give infinity or NaN, which the
    // comparison with 0 alone would let through to the divisions below.
    if (q == 0.0 || !std::isfinite(q))
        return {O::EqualReadings};
    const double low = output.nLo - sLo / q;
    const double high = low + 16.0 / q;
    const auto lowCode = dac_code(low);
    const auto highCode = dac_code(high);
    if (!lowCode || !highCode)
        return {O::OutOfRange};
    return {O::Codes, *lowCode, *highCode};
}

namespace {

struct Band {
    double NanoampReadings::*reading;
    double low;
    double high;
    const char* title;
    const char* text;
};

// In the order checked.
constexpr Band kBands[] = {
    {&NanoampReadings::r0, -5, 0, "Fehler Wert 0nA",
     "Das Feld 0nA ist ausserhalb der Toleranz. Bitte korrigieren (0nA bis -5nA)"},
    {&NanoampReadings::r36, 33, 50, "Fehler Wert 36nA",
     "Das Feld 36nA ist ausserhalb der Toleranz. Bitte korrigieren (33nA bis 50nA)"},
    {&NanoampReadings::r146, 130, 180, "Fehler Wert 146nA",
     "Das Feld 146nA ist ausserhalb der Toleranz. Bitte korrigieren (130nA bis 180nA)"},
    {&NanoampReadings::r600, 500, 750, "Fehler Wert 500nA",
     "Das Feld 600nA ist ausserhalb der Toleranz. Bitte korrigieren (500nA bis 750nA)"},
    {&NanoampReadings::r5000, 4500, 5500, "Fehler Wert 5500nA",
     "Das Feld 5000nA ist ausserhalb der Toleranz. Bitte korrigieren (4500nA bis 5500nA)"},
};

// Halves go upwards for negative numbers too: 2.5 gives 3, -2.5 gives -2, where std::round would
// give -3.
qint32 round_up_half(double x) {
    return static_cast<qint32>(std::floor(x + 0.5));
}

} // namespace

// Reports the first band violated, in table order. The limits themselves are allowed, and r5000 is
// not looked at unless with5000 is set.
std::optional<Refusal> nanoamp_tolerance_fault(const NanoampReadings& r, bool with5000) {
    for (const Band& b : kBands) {
        if (b.reading == &NanoampReadings::r5000 && !with5000)
            continue;
        const double v = r.*(b.reading);
        if (v < b.low || v > b.high)
            return Refusal{QString::fromUtf8(b.text), QString::fromUtf8(b.title)};
    }
    return std::nullopt;
}

QList<NanoampWord> nanoamp_words(const NanoampReadings& r, bool with5000, NanoampReadings* kept) {
    // Also protects the divisions: within tolerance r36 - r0 is at least 33 and the other divisors
    // are well above 0. On a fault `kept` stays unwritten.
    if (nanoamp_tolerance_fault(r, with5000))
        return {};
    NanoampReadings k = r;
    // Slope and offset of a line that takes r0 to 0 and r36 to kNanoampPointCode. With -1 and 39
    // the slope is a fortieth of that code, and so is the offset.
    k.r0 = -r.r0 * kNanoampPointCode / (r.r36 - r.r0);
    k.r36 = kNanoampPointCode / (r.r36 - r.r0);
    // From here on the factor comes from a single reading, without the offset.
    k.r146 = kNanoampPointCode / r.r146;
    k.r600 = kNanoampPointCode / r.r600;
    if (with5000)
        k.r5000 = kNanoampPointCode / r.r5000;
    const double scale = with5000 ? 1000 : 100;
    QList<NanoampWord> words{{2, round_up_half(100 * k.r36)},
                             {11, round_up_half(100 * k.r0)},
                             {3, round_up_half(scale * k.r146)},
                             {4, round_up_half(scale * k.r600)}};
    if (with5000)
        words.append({5, round_up_half(10000 * k.r5000)});
    // Hands out the factors before scaling and rounding; without with5000, r5000 still holds the
    // raw reading.
    if (kept)
        *kept = k;
    return words;
}
