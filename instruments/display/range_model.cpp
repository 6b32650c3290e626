/*
 * Carries an input range shown on a display from typed text to the instrument's table points and
 * back. A RangeEdit holds the range in between: the field checks turn typed text into values,
 * choose_range picks a hardware full scale or a refusal, and range_endpoints hands an accepted
 * choice on for the tables. range_values_possible has to run before choose_range, which tests
 * neither empty fields nor equal ends nor the display bounds. read_back_range goes the other way,
 * from the flags word and the table ends to a RangeEdit, using the same full scales, so the two
 * directions must change together.
 */
#include "instruments/display/range_model.h"

#include "common/entry_rules.h"
#include "common/numbers.h"
#include "dialogs/output_scaling.h"
#include "instruments/display/display_words.h"

#include <cmath>

namespace dw = display_words;

namespace {

// Input value that table point 10000 stands for in each hardware range. choose_range divides by it
// and read_back_range multiplies by it, so a change on one side alone would shift every stored
// range.
constexpr double kVolt1Full = 1.0;
constexpr double kVolt10Full = 10.0;
constexpr double kCurrentFull = 20.0;
// Accepted limits lie a little beyond full scale, so table points may pass 10000: 10.5 V of 10 V
// gives 10500 and -20.5 mA of 20 mA gives -10250. The texts in range_refusal_message repeat these
// limits as literals and have to follow a change here.
constexpr double kVoltageMax = 10.5;
constexpr double kVolt1Floor = -1.05;
constexpr double kCurrentMax = 20.5;
constexpr double kCurrentFloor = -20.5;
constexpr double kFrequencyMax = 1000.0;

// Whether a table point, already scaled to 10000 for full scale, lies within the rules' limits,
// both ends included. The test is on the integer, not on the fraction before it.
bool fits(double inPoint, const RangeRules& rules) {
    const qint64 p = scale_to_int_away(inPoint);
    return p >= rules.inPointLow && p <= rules.inPointHigh;
}

} // namespace

// Temperature has no default of its own and gets the voltage one. The reference points into these
// rules and is good only as long as they live.
const KindDefault& RangeRules::defaults(InputKind kind) const {
    switch (kind) {
    case InputKind::Current:
        return current;
    case InputKind::Frequency:
        return frequency;
    default:
        return voltage;
    }
}

// Replaces only the four values. The caption and the decimals stay as they were, so the caption is
// out of date until build_range_text runs.
void load_kind_default(RangeEdit& edit, const KindDefault& d) {
    edit.inMin = RangeValue::of(d.inMin, d.inMinText);
    edit.inMax = RangeValue::of(d.inMax, d.inMaxText);
    edit.outMin = RangeValue::of(d.outMin, QString::number(d.outMin));
    edit.outMax = RangeValue::of(d.outMax, QString::number(d.outMax));
}

bool choose_kind(RangeEdit& edit, InputKind kind, const RangeRules& rules) {
    const bool changed = kind != edit.kind;
    if (changed)
        load_kind_default(edit, rules.defaults(kind));
    edit.kind = kind;
    return changed;
}

// Looks at the texts and numbers, not at the valid flags. A falling range, with the minimum above
// the maximum, passes here. A temperature range read back fails, because its input texts are
// empty.
bool range_values_possible(const RangeEdit& edit, const RangeRules& rules) {
    for (const RangeValue* v : {&edit.inMin, &edit.inMax, &edit.outMin, &edit.outMax})
        if (v->text.trimmed().isEmpty())
            return false;
    if (edit.inMin.value == edit.inMax.value || edit.outMin.value == edit.outMax.value)
        return false;
    // Display ends come from the fields' checks, but also from an instrument
    // or a file: what the display cannot show is not written.
    for (double out : {edit.outMin.value, edit.outMax.value})
        if (out < rules.displayLow || out > rules.displayHigh)
            return false;
    return true;
}

// A field's text that is no number: the field shows 0 instead.
static RangeFieldCheck range_field_not_a_number() {
    RangeFieldCheck c;
    c.outcome = RangeFieldCheck::Outcome::NotANumber;
    c.text = QStringLiteral("0");
    return c;
}

// The number keeps its full precision while the text gets two decimals, so the two can differ
// slightly. There is no upper limit here; choose_range refuses values that are too large. Typing
// -3 gives 0, "0.00" and Adjusted.
RangeFieldCheck check_input_end(const QString& typed) {
    const std::optional<double> n = parse_number(typed);
    if (!n)
        return range_field_not_a_number();
    RangeFieldCheck c;
    c.value = *n;
    if (c.value < 0) {
        c.value = 0;
        c.outcome = RangeFieldCheck::Outcome::Adjusted;
    }
    c.text = format_fixed(c.value, 2);
    return c;
}

RangeFieldCheck check_display_end(const QString& typed, const RangeRules& rules) {
    const std::optional<double> n = parse_number(typed);
    if (!n)
        return range_field_not_a_number();
    RangeFieldCheck c;
    // Cutting comes before the bounds test and does not count as an adjustment: with an upper
    // bound of 10000, 10000.9 becomes 10000 and is accepted, while 10001 is adjusted. Negative
    // numbers go down too, so -0.5 becomes -1.
    c.value = std::floor(*n);
    if (c.value < rules.displayLow || c.value > rules.displayHigh) {
        c.value = c.value < rules.displayLow ? rules.displayLow : rules.displayHigh;
        c.outcome = RangeFieldCheck::Outcome::Adjusted;
    }
    c.text = QString::number(static_cast<qint64>(c.value));
    return c;
}

// Built once at the first call and kept, so callers may hold the reference. The first block is
// `invalid`, the second `adjusted`, and each entry sits at the index that RangeEdit::at uses for
// its field.
const RangeFieldTexts& range_field_texts() {
    static const RangeFieldTexts t{
        {{"Die Eingabe im Feld 'Eingang Minimum' ist ungültig, nur Zahlen zwischen 0.0 und 20.0 "
          "sind möglich",
          "The value in the 'input minimum' field is invalid, it must be any number between 0.0 "
          "and 20.0."},
         {"Die Eingabe im Feld 'Eingang Maximum' ist ungültig, nur Zahlen zwischen 0.0 und 20.0 "
          "sind möglich",
          "The value in the 'input maximum' field is invalid, it must be any number between 0.0 "
          "and 20.0."},
         {"Die Eingabe im Feld 'Ausgang Minimum' ist ungültig, nur Zahlen zwischen -1999 und "
          "10000 sind möglich",
          "The value in the 'output minimum' field is invalid, it must be any number between "
          "-2000 and 10000."},
         {"Die Eingabe im Feld 'Ausgang Maximum' ist ungültig, nur Zahlen zwischen -2000 und "
          "10000 sind möglich",
          "The value in the 'output maximum' field is invalid, it must be any number between "
          "-2000 and 10000."}},
        {{"Der Wert Eingang Minimum liegt ausserhalb des möglichen Bereiches, er wird angepasst",
          "The value input minimum is outside the possible range, it will be adjusted"},
         {"Der Wert Eingang Maximum liegt ausserhalb des möglichen Bereiches, er wird angepasst",
          "The value input maximum is outside the possible range, it will be adjusted"},
         {"Der Wert Ausgang Minimum liegt ausserhalb des möglichen Bereiches, er wird angepasst",
          "The value output minimum is outside the possible range, it will be adjusted"},
         {"Der Wert Ausgang Maximum liegt ausserhalb des möglichen Bereiches, er wird angepasst",
          "The value output maximum is outside the possible range, it will be adjusted"}}};
    return t;
}

// Ends of equal magnitude are decided by the input maximum, so -5 to 5 V is judged by 5. Callers
// must test accepted() before using the other members: a refusal by the last check still carries a
// kind code and a full scale.
RangeChoice choose_range(const RangeEdit& edit, const RangeRules& rules) {
    RangeChoice c;
    const double ue = edit.inMin.value;
    const double oe = edit.inMax.value;
    // The end of larger magnitude decides, with its sign.
    const double v = std::fabs(ue) <= std::fabs(oe) ? oe : ue;
    const double span = std::fabs(oe - ue);
    // Marks the shared result as refused and returns a copy of it, including whatever was filled
    // in before.
    const auto refuse = [&c](RangeRefusal r) {
        c.refusal = r;
        return c;
    };

    switch (edit.kind) {
    case InputKind::Voltage:
        // Exactly 1.0 V still takes the 1 V range; 1.02 V goes to the 10 V range. A negative
        // deciding end also comes here whatever its size, so -5 to 3 V is refused by the floor
        // test.
        if (v <= 1.0) {
            if (ue < kVolt1Floor || oe < kVolt1Floor)
                return refuse(RangeRefusal::VoltageTooLow1V);
            c.kindCode = dw::kKindVolt1;
            c.inFull = kVolt1Full;
            c.reducedAccuracy = v < 0.2 || span < 0.2;
        } else if (v <= kVoltageMax) {
            // The other end is no larger in magnitude, so it never lies below
            // -10.5 V here.
            c.kindCode = dw::kKindVolt10;
            c.inFull = kVolt10Full;
            // Accuracy drops when the span uses little of the full scale: 9 to 10 V spans 1 V and
            // is flagged, 0 to 10 V is not.
            c.reducedAccuracy = span < 2.0;
        } else {
            return refuse(RangeRefusal::VoltageTooHigh);
        }
        break;
    case InputKind::Current:
        if (v > kCurrentMax)
            return refuse(RangeRefusal::CurrentTooHigh);
        // Both ends are tested because v is only the larger in magnitude. For -30 to 25 mA, v is
        // -30 and passes the upper limit, and the range is refused here.
        if (ue < kCurrentFloor || oe < kCurrentFloor)
            return refuse(RangeRefusal::CurrentTooLow);
        c.kindCode = dw::kKindCurrent;
        c.inFull = kCurrentFull;
        c.reducedAccuracy = v < 4.0 || span < 4.0;
        break;
    case InputKind::Frequency: {
        if (ue < 0 || oe > kFrequencyMax)
            return refuse(RangeRefusal::FrequencyOutOfLimits);
        // A whole number just above the upper end, so that end stays below point 10000: 50 Hz
        // gives 51 and point 9804 after rounding, 1000 Hz gives 1001. Being whole, it fits the
        // integer full scale that read_back_range needs.
        const double full = std::floor(oe) + 1;
        // An end below 0 Hz would give no full scale to divide by.
        if (full < 1)
            return refuse(RangeRefusal::FrequencyOutOfLimits);
        c.kindCode = dw::kKindFrequency;
        c.inFull = full;
        c.frequencyFullScale = static_cast<int>(full);
        c.reducedAccuracy = span < 20.0;
        break;
    }
    case InputKind::Temperature:
        // The temperature dialog programs its own curve.
        return refuse(RangeRefusal::ValuesImpossible);
    }

    // Catches ends far above the full scale, as in a falling frequency range: 900 to 10 Hz has
    // full scale 11, and 900 would need point 818182, beyond the default limit of 32767. The
    // accuracy flag is cleared because a refused range needs no such notice.
    if (!fits(ue * 10000 / c.inFull, rules) || !fits(oe * 10000 / c.inFull, rules)) {
        c.reducedAccuracy = false;
        return refuse(edit.kind == InputKind::Frequency ? RangeRefusal::FrequencyOutOfLimits
                                                        : RangeRefusal::ValuesImpossible);
    }
    return c;
}

// One of the entered input values beyond what the input takes: below its
// least value (`low`) or above its largest, named with its unit.
static RangeMessage input_beyond_limit(bool low, const char* limit) {
    const QString value = QString::fromUtf8(limit);
    return {{(low ? QStringLiteral("Einer der Eingangswerte ist zu tief! Minimum ")
                  : QStringLiteral("Einer der Eingangswerte ist zu gross! Maximum ")) +
                 value + QStringLiteral(" ist zulässig."),
             (low ? QStringLiteral("One of the input parameters is to low! Minimum ")
                  : QStringLiteral("One of the input parameters is to high! Maximum ")) +
                 value + QStringLiteral(" is possible.")},
            {"Eingangsbereich nicht möglich!", "Input range impossible!"}};
}

// None has no text and yields an empty message.
RangeMessage range_refusal_message(RangeRefusal refusal) {
    switch (refusal) {
    case RangeRefusal::None:
        break;
    case RangeRefusal::ValuesImpossible:
        return {{"Ein- oder Ausgangswerte nicht möglich, bitte neu eingeben!",
                 "Value of in- or output impossible. Please enter values again!"},
                {"Eingangswerte unmöglich", "Values impossible"}};
    case RangeRefusal::VoltageTooLow1V:
        return input_beyond_limit(true, "-1.05V");
    case RangeRefusal::VoltageTooHigh:
        return input_beyond_limit(false, "10.5V");
    case RangeRefusal::CurrentTooHigh:
        return input_beyond_limit(false, "20.50mA");
    case RangeRefusal::CurrentTooLow:
        return input_beyond_limit(true, "-20.50mA");
    case RangeRefusal::FrequencyOutOfLimits:
        return {{"Frequenz für diese Art der Messung ausserhalb der Limiten, Maximal 1000.0Hz "
                 "Minimal 0Hz möglich.",
                 "Frequency out of limit, maximum 1000.0Hz minimum 0Hz possible."},
                {"Frequenz ausserhalb der Limiten!", "Frequency out of limit!"}};
    }
    return {};
}

RangeMessage reduced_accuracy_message() {
    return {{"Die Genauigkeit ist beim gewählten Eingangsbereich reduziert!",
             "The selected input range reduces the accuracy!"},
            {"Enger Bereich! --> reduzierte Genauigkeit", "Reduced accuracy"}};
}

// Needs an accepted choice, since inFull is still 0 when the kind's own limits refuse the range.
// The initialiser is positional and must follow the member order of RangeEndpoints.
RangeEndpoints range_endpoints(const RangeEdit& edit, const RangeChoice& choice) {
    // With an output full scale of 10 and the display ends divided by 1000,
    // the display points come out in display parts (UA / 1000 x 10000 / 10).
    return {edit.inMin.value,         edit.inMax.value, edit.outMin.value / 1000,
            edit.outMax.value / 1000, choice.inFull,    10.0};
}

QString display_text(qint64 parts, int decimals) {
    return format_parts(parts, decimals);
}

// Only texts change; the numbers stay. With three decimals a display end of 200 keeps the value
// 200 and gets the text "0.200".
bool build_range_text(RangeEdit& edit, int language) {
    const std::optional<double> inMin = parse_number(edit.inMin.text);
    const std::optional<double> inMax = parse_number(edit.inMax.text);
    // Both inputs are parsed before anything is written, so a failure leaves the range untouched.
    if (!inMin || !inMax)
        return false;
    edit.outMin.text = display_text(scale_to_int_away(edit.outMin.value), edit.decimals);
    edit.outMax.text = display_text(scale_to_int_away(edit.outMax.value), edit.decimals);
    edit.inMin.text = format_fixed(*inMin, 2);
    edit.inMax.text = format_fixed(*inMax, 2);
    // The four texts are already renewed at this point, whatever the language; only the caption
    // needs 1 (German) or 2 (English).
    if (language != 1 && language != 2)
        return true;
    const bool de = language == 1;
    QString unit;
    switch (edit.kind) {
    case InputKind::Voltage:
        unit = QStringLiteral("V");
        break;
    case InputKind::Current:
        unit = QStringLiteral("mA");
        break;
    case InputKind::Frequency:
        unit = QStringLiteral("Hz");
        break;
    case InputKind::Temperature:
        edit.caption.clear();
        return true;
    }
    const QString to = de ? QStringLiteral(" bis ") : QStringLiteral(" to ");
    const QString equals =
        de ? QStringLiteral(" entspricht ") : QStringLiteral(" is eqivalent to ");
    // No blank between a number and its unit: "0.20V bis 1.00V".
    edit.caption = edit.inMin.text + unit + to + edit.inMax.text + unit + equals +
                   edit.outMin.text + to + edit.outMax.text;
    return true;
}

// Both voltage codes give the same kind, as the full scale is chosen anew from the ends. The
// current code and unknown codes share the default.
InputKind kind_of_flags(int flags) {
    switch (flags & dw::kKindMask) {
    case dw::kKindVolt1:
    case dw::kKindVolt10:
        return InputKind::Voltage;
    case dw::kKindTemperature:
        return InputKind::Temperature;
    case dw::kKindFrequency:
        return InputKind::Frequency;
    default:
        return InputKind::Current;
    }
}

QString input_field_text(double value, int decimals) {
    return format_fixed(value, decimals);
}

RangeEdit read_back_range(int flags, const TableEnds& ends, int frequencyFullScale,
                          const RangeRules& rules) {
    RangeEdit r;
    r.decimals = display_decimals(flags);
    r.kind = kind_of_flags(flags);
    const auto input = [&rules](double value) {
        return RangeValue::of(value, input_field_text(value, rules.readBackDecimals));
    };
    // Reverses the scaling of choose_range: point 2000 with a full scale of 20 mA reads back as 4
    // mA.
    const auto scaled = [&](double full) {
        r.inMin = input(ends.in0 / 10000.0 * full);
        r.inMax = input(ends.in32 / 10000.0 * full);
    };
    const int code = flags & dw::kKindMask;
    const bool linear =
        code == dw::kKindVolt1 || code == dw::kKindVolt10 || code == dw::kKindCurrent;
    bool known = true;
    // The value -1 matches no kind code and leads to the default branch. It stands in for
    // temperature and frequency where the rules do not read them back.
    switch (linear || rules.readsBackEveryKind ? code : -1) {
    case dw::kKindVolt1:
        scaled(kVolt1Full);
        break;
    case dw::kKindVolt10:
        scaled(kVolt10Full);
        break;
    case dw::kKindCurrent:
        scaled(kCurrentFull);
        break;
    case dw::kKindTemperature:
        // Both input values also keep valid at false, so all_valid() fails for this range, while
        // the display ends are still taken from the table below.
        break; // the input fields stay empty
    case dw::kKindFrequency: {
        // Shown with three decimals: 0..1000 Hz reads back as 0..999.999.
        const auto hz = [&](qint32 point) {
            const double v = frequencyFullScale / 10000.0 * point;
            return RangeValue::of(scale_to_int_away(v, 3) / 1000.0, format_fixed(v, 3));
        };
        r.inMin = hz(ends.in0);
        r.inMax = hz(ends.in32);
        break;
    }
    default:
        known = false;
        break;
    }
    // The table ends are ignored here and a fixed range is shown; the kind and decimals taken from
    // the flags remain.
    if (!known) {
        r.inMin = input(0);
        r.inMax = input(1);
        r.outMin = RangeValue::of(0, QStringLiteral("0"));
        r.outMax = RangeValue::of(10000, QStringLiteral("10000"));
        return r;
    }
    r.outMin = RangeValue::of(ends.out0, QString::number(ends.out0));
    r.outMax = RangeValue::of(ends.out32, QString::number(ends.out32));
    return r;
}
