/*
 * Plans a free linear range from the entered ends and, the other way round, turns stored words
 * back into the texts of the entry fields. plan_special_range sends one plan through the input
 * step and then the output step; each adds its code to the range word, sets its full scale and
 * ends and may append notices, and the first refusal stops the pass. The input code sits in the
 * upper four bits of the range word, the output code in the lower four, and
 * recognise_special_range takes them apart the same way. range_box supplies the texts for every
 * refusal and notice. Nothing is kept between calls.
 */
#include "instruments/isolating/linear_conversion.h"

#include "common/numbers.h"

#include <algorithm>
#include <cmath>

namespace {

// The two limits act differently: an end above this one is pulled down to it with a notice, an end
// above the V7537 limit is refused.
constexpr double kMaxFrequency = 100000.0;
constexpr double kMaxFrequency7537 = 10000.0;
constexpr double kMinEndFrequency = 1.0;

// Wide enough for every end point a 16-bit word can hold.
bool fits_word(double start, double end, double full) {
    for (const double v : {start, end}) {
        // Full scale counts as 10000, so 105 V on the 100 V range becomes 10500 and fits. A
        // frequency range from 100 Hz down to 20 Hz has 20 Hz as full scale; its start would
        // become 50000 and is refused.
        const double point = v * 10000.0 / full;
        // The test for a finite number is needed besides the limits: a full scale of 0 with an end
        // of 0 gives NaN, which would pass both comparisons.
        if (!std::isfinite(point) || point < -32768.0 || point > 32767.0)
            return false;
    }
    return true;
}

// Works on its own copy of the plan and drops only the words. The notices stay, since they are
// shown even with a refusal; range word, full scales and ends may be half filled, so a caller has
// to look at the refusal before using them.
SpecialRangePlan refuse(SpecialRangePlan plan, RangeBox box) {
    plan.refusal = box;
    plan.words.clear();
    return plan;
}

} // namespace

RangeBoxText range_box(RangeBox box, RangeGeneration generation) {
    const bool v7537 = generation == RangeGeneration::V7537;
    const PromptIcon crit = PromptIcon::Critical;
    const PromptIcon info = PromptIcon::Information;
    const TextPair inputExceeded{"Eingangsbereich überschritten!", "Input range impossible!"};
    const TextPair outputImpossible{"Ausgangsbereich überschritten!", "Output range impossible!"};
    const TextPair narrow{"Enger Bereich! --> reduzierte Genauigkeit", "Reduced accuracy"};
    // Both languages name the limit the generation applies: 10000 Hz on a
    // V7537, 100000 Hz on a V6203/V7203.
    const TextPair frequency =
        v7537 ? TextPair{"Frequenz für diese Art der Messung ausserhalb der Limiten, Maximal "
                         "10000.0Hz Minimal 1Hz möglich.",
                         "Frequency out of limit, maximum 10000.0Hz minimum 1Hz possible."}
              : TextPair{"Frequenz für diese Art der Messung ausserhalb der Limiten, Maximal "
                         "100000.0Hz Minimal 1Hz möglich.",
                         "Frequency out of limit, maximum 100000.0Hz minimum 1Hz possible."};
    const TextPair reducedAccuracy{"Reduzierte Gerätegenauigkeit!", "Reduced instrument accuracy!"};
    // The switch has no default, so a compiler that warns about unhandled enumerators points out a
    // new box without a text.
    switch (box) {
    case RangeBox::ValuesImpossible:
        return {{"Ein- oder Ausgangswerte nicht möglich, bitte neu eingeben!",
                 "Value of in- or output impossible. Please enter values again!"},
                {"Eingangswerte unmöglich", "Values impossible"},
                crit};
    case RangeBox::VoltageInputTooLarge:
        return {{"Der eingegebene Eingangsbereich ist zu gross!",
                 "The input range is outside the possible range."},
                inputExceeded,
                crit};
    case RangeBox::CurrentInputTooHigh:
        return {{"Einer der Eingangswerte ist zu gross! Maximum 20.50mA ist zulässig.",
                 "One of the input parameters is to high! Maximum 20.50mA is possible."},
                inputExceeded,
                crit};
    case RangeBox::FrequencyLimit:
        return {frequency, {"Frequenz ausserhalb der Limiten!", "Frequency out of limit!"}, crit};
    // Shares its text with the refusal above, but has its own title and no icon, because the run
    // goes on with the clamped end.
    case RangeBox::FrequencyClamp:
        return {frequency, reducedAccuracy, PromptIcon::None};
    case RangeBox::FrequencyAccuracy: {
        const QString list = QStringLiteral("\r\n\r\n1.0 kHz: 0.10%\r\n1.5 kHz: 0.15%\r\n2.5 kHz: "
                                            "0.25%\r\n5.0 kHz: 0.50%\r\n7.5 kHz: 0.75%\r\n10.0 "
                                            "kHz: 1.00%");
        return {{QStringLiteral("Die gewählte Frequenz ist grösser als 1 kHz, bitte beachten sie "
                                "den max. Fehler bei:") +
                     list,
                 QStringLiteral("The frequency used is higher than 1 kHz, please note the max. "
                                "measuring error at:") +
                     list},
                reducedAccuracy,
                PromptIcon::None};
    }
    case RangeBox::TemperatureOrder:
        return {{"Achtung: Minimum Temperatur im linken Fenster, Maximum Temperatur im rechten "
                 "Fenster eingeben!",
                 "Caution: Enter minimum temperature in the left window, maximum temperature in "
                 "the right window!"},
                inputExceeded,
                crit};
    case RangeBox::TemperatureRangeWide:
        return {{"Temperatur muss zwischen -100.0...400.0° sein!",
                 "Temperature must be between -100.0...400.0°!"},
                inputExceeded,
                crit};
    case RangeBox::TemperatureRangeNarrow:
        return {{"Temperatur muss zwischen -50.0...150.0° sein!",
                 "Temperature must be between -50.0...150.0°!"},
                inputExceeded,
                crit};
    case RangeBox::TemperatureSensorWithoutRange:
        return {{"Mit dem Fühlertyp dieses Gerätes ist kein Temperaturbereich möglich! "
                 "Temperaturbereiche gibt es nur für die Fühler Pt100, Pt1000 und Ni1000.",
                 "No temperature range is possible with the sensor type of this instrument! "
                 "Temperature ranges exist only for the sensors Pt100, Pt1000 and Ni1000."},
                {"Temperaturbereich unmöglich", "Temperature range impossible"},
                crit};
    case RangeBox::InputAccuracy:
        return {{"Die Genauigkeit ist beim gewählten Eingangsbereich reduziert!",
                 "The selected input range reduces the accuracy!"},
                narrow,
                info};
    case RangeBox::OutputAccuracy:
        return {{"Die Genauigkeit ist beim gewählten Ausgangsbereich reduziert!",
                 "The selected output range reduces the accuracy!"},
                narrow,
                info};
    case RangeBox::CurrentOutputTooHigh:
        return {{"Einer der Ausgangswerte ist zu gross! Maximum 20.50mA ist zulässig.",
                 "One of the output parameters is to high! Maximum 20.50mA is possible."},
                outputImpossible,
                crit};
    case RangeBox::CurrentOutputTooLow:
        return {{"Einer der Ausgangswerte ist zu tief! Minimum -2.00mA ist zulässig.",
                 "One of the output parameters is to low! Minimum -2.00mA is possible."},
                {"Ausgangsbereich unterschritten!", "Output range impossible!"},
                crit};
    case RangeBox::OneVoltOutputTooLow:
        if (v7537)
            return {{"Einer der Ausgangswerte ist zu tief! Minimum -0.10V ist zulässig.",
                     "One of the output parameters is to low! Minimum -0.10V is possible."},
                    {"Ausgangsbereich unterschritten!", "Output range impossible!"},
                    crit};
        return {{"Einer der Eingangswerte ist zu tief! Minimum -0.1V ist zulässig.",
                 "One of the input parameters is to low! Minimum -0.1V is possible."},
                {"Eingangsbereich unterschritten!", "Input range impossible!"},
                crit};
    case RangeBox::TenVoltOutputTooLow:
        if (v7537)
            return {{"Einer der Ausgangswerte ist zu tief! Minimum -1.00V ist zulässig.",
                     "One of the output parameters is to low! Minimum -1.00V is possible."},
                    {"Ausgangsbereich unterschritten!", "Output range impossible!"},
                    crit};
        return {{"Einer der Eingangswerte ist zu tief! Minimum -1.00V ist zulässig.",
                 "One of the input parameters is to low! Minimum -1.00V is possible."},
                {"Eingangsbereich unterschritten!", "Input range impossible!"},
                crit};
    case RangeBox::VoltageOutputTooHigh:
        return {{"Einer der Ausgangswerte ist zu gross! Maximum 10.50V ist zulässig.",
                 "One of the output parameters is to high! Maximum 10.50V is possible."},
                outputImpossible,
                crit};
    case RangeBox::TransferFailed:
        return {{"Uebertragung fehlgeschlagen, drücken Sie den Knopf 'Programmieren' erneut",
                 "Transmission incomplete, press button 'program' again"},
                {"Uebertragung fehlgeschlagen", "Transmission incomplete"},
                crit};
    }
    // Reached only with a value that is no enumerator; the result has empty texts and the critical
    // icon.
    return {};
}

namespace {

// Each step of a special range fills its side of the plan and names the box
// that refuses the range, if any; the caller drops the words then.

std::optional<RangeBox> plan_special_voltage_input(SpecialRangePlan& plan, double inStart,
                                                   double inEnd) {
    // The end with the larger magnitude picks the range, whatever its sign: -5 V to 3 V gives 5,
    // so the 10 V range with code 0x10, and the span of 8 V brings no notice.
    const double m = std::max(std::abs(inStart), std::abs(inEnd));
    const double span = std::abs(inEnd - inStart);
    bool notice = false;
    if (m <= 1.0) {
        // The 1 V range has the code 0, so the range word stays as it is.
        plan.inFull = 1;
        // Both tests are needed: 0.9 V to 1.0 V is caught by its span of 0.1, while -0.15 V to
        // 0.15 V has a span of 0.3 and is caught only by its magnitude.
        notice = m < 0.2 || span < 0.2;
    } else if (m <= 10.0) {
        plan.rangeWord |= 0x10;
        plan.inFull = 10;
        // As on the other voltage ranges, the notice comes when the span uses less than a fifth of
        // the full scale.
        notice = span < 2.0;
    } else if (m <= 105.0) {
        plan.rangeWord |= 0x20;
        // The full scale stays 100 although ends up to 105 V are taken; the excess shows as points
        // above 10000.
        plan.inFull = 100;
        notice = span < 20.0;
    } else {
        return RangeBox::VoltageInputTooLarge;
    }
    plan.inStart = inStart;
    plan.inEnd = inEnd;
    if (notice)
        plan.notices << RangeBox::InputAccuracy;
    return std::nullopt;
}

std::optional<RangeBox> plan_special_current_input(SpecialRangePlan& plan, double inStart,
                                                   double inEnd) {
    const double m = std::max(std::abs(inStart), std::abs(inEnd));
    // The magnitude is checked, so -21 mA is refused with the same box as 21 mA.
    if (m > 20.5)
        return RangeBox::CurrentInputTooHigh;
    plan.rangeWord |= 0x30;
    plan.inFull = 20;
    plan.inStart = inStart;
    plan.inEnd = inEnd;
    // 4 mA is a fifth of the full scale: 4 mA to 20 mA passes without a notice, 17 mA to 20 mA
    // brings one.
    if (m < 4.0 || std::abs(inEnd - inStart) < 4.0)
        plan.notices << RangeBox::InputAccuracy;
    return std::nullopt;
}

std::optional<RangeBox> plan_special_frequency_input(SpecialRangePlan& plan,
                                                     RangeGeneration generation, double inStart,
                                                     double inEnd) {
    // Only the start needs this check; a negative end fails the lower limit of 1 Hz further down
    // on either path.
    if (inStart < 0)
        return RangeBox::FrequencyLimit;
    if (generation == RangeGeneration::V7537) {
        // The end is the full scale and goes into one 16-bit word: below
        // 1 Hz it would divide by nothing, above the limit the message
        // names it would measure beyond what the input takes.
        if (inEnd < kMinEndFrequency || inEnd > kMaxFrequency7537)
            return RangeBox::FrequencyLimit;
        // This notice is appended before the one about the span, and the order in the list is the
        // order of showing.
        if (inEnd > 1000)
            plan.notices << RangeBox::FrequencyAccuracy;
        plan.rangeWord |= 0x40;
        // The entered end itself is the full scale, so it always lands on 10000 and the start on
        // its share of it: 1000 Hz to 5000 Hz gives 2000 and 10000, with 5000 in word 18.
        plan.inFull = inEnd;
        plan.inStart = inStart;
        plan.inEnd = inEnd;
        if (std::abs(inEnd - inStart) < 20)
            plan.notices << RangeBox::InputAccuracy;
        plan.words = {{18, static_cast<qint32>(round_half_even(inEnd))}};
        return std::nullopt;
    }
    // The clamp has to come before the split into words and before the full scale is set, so that
    // all of them use the reduced end. The plan also carries the new value, so that the caller can
    // tell it from the entered one.
    if (inEnd > kMaxFrequency) {
        plan.notices << RangeBox::FrequencyClamp;
        inEnd = kMaxFrequency;
        plan.clampedInputEnd = inEnd;
    }
    // The end is the full scale: below 1 Hz it would divide by nothing.
    if (inEnd < kMinEndFrequency)
        return RangeBox::FrequencyLimit;
    plan.rangeWord |= 0x40;
    // Rounds to the nearest thousand instead of cutting off, so the rest runs from -500 to 500:
    // 12345 Hz splits into 12 and 345, 12700 Hz into 13 and -300. The load adds the two up again,
    // which restores the value either way.
    const qint64 thousands = round_half_even(inEnd / 1000.0);
    const qint64 rest = round_half_even(inEnd - 1000.0 * static_cast<double>(thousands));
    plan.inFull = inEnd;
    plan.inStart = inStart;
    plan.inEnd = inEnd;
    if (std::abs(inEnd - inStart) < 20)
        plan.notices << RangeBox::InputAccuracy;
    plan.words = {{18, static_cast<qint32>(rest)}, {19, static_cast<qint32>(thousands)}};
    return std::nullopt;
}

std::optional<RangeBox> plan_special_temperature_input(SpecialRangePlan& plan,
                                                       const SpecialRangeEntry& e, double inStart,
                                                       double inEnd) {
    if (e.generation == RangeGeneration::V7537)
        return RangeBox::ValuesImpossible;
    // The input side is planned as a fixed 0 to 10 range, whatever the temperatures are; these go
    // into words 23 and 24 alone. The support points therefore always run from 0 to 10000.
    plan.inFull = 10;
    plan.inStart = 0;
    plan.inEnd = 10;
    // Unlike the other kinds, a temperature range cannot run downwards. Equal ends have already
    // been refused by plan_special_range.
    if (inEnd <= inStart)
        return RangeBox::TemperatureOrder;
    double low, high, offset, perKelvin;
    RangeBox box;
    // Types above 2 were refused by plan_special_range before this step, so the second branch
    // serves type 2.
    if (e.sensorType < 2) {
        // Offset and factor map the permitted span onto 0 to 10000: 500 degrees times 20 here, 200
        // degrees times 50 below. A change to one of these numbers also needs a change in
        // recognise_special_range, which reverses the mapping with its own constants.
        low = -100.0, high = 400.0, offset = 100.0, perKelvin = 20.0;
        box = RangeBox::TemperatureRangeWide;
    } else {
        low = -50.0, high = 150.0, offset = 50.0, perKelvin = 50.0;
        box = RangeBox::TemperatureRangeNarrow;
    }
    if (inStart < low || inEnd < low || inStart > high || inEnd > high)
        return box;
    plan.rangeWord |= 0x50;
    // For sensor type 0, 0 to 100 degrees becomes (0 + 100) * 20 = 2000 and (100 + 100) * 20 =
    // 4000.
    plan.words = {{23, static_cast<qint32>(round_half_even((inStart + offset) * perKelvin))},
                  {24, static_cast<qint32>(round_half_even((inEnd + offset) * perKelvin))}};
    return std::nullopt;
}

std::optional<RangeBox> plan_special_input(SpecialRangePlan& plan, const SpecialRangeEntry& e) {
    // The ends are read without a test; plan_special_range must have made sure that they are
    // there.
    const double inStart = *e.inStart;
    const double inEnd = *e.inEnd;
    switch (e.kind) {
    case SignalKind::Voltage:
        return plan_special_voltage_input(plan, inStart, inEnd);
    case SignalKind::Current:
        return plan_special_current_input(plan, inStart, inEnd);
    case SignalKind::Frequency:
        return plan_special_frequency_input(plan, e.generation, inStart, inEnd);
    case SignalKind::Temperature:
        return plan_special_temperature_input(plan, e, inStart, inEnd);
    }
    // A kind outside the four leaves the input full scale at 0, and fits_word then turns the range
    // down.
    return std::nullopt;
}

std::optional<RangeBox> plan_special_output(SpecialRangePlan& plan, const SpecialRangeEntry& e) {
    const double outStart = *e.outStart;
    const double outEnd = *e.outEnd;
    // Takes the end with the larger magnitude but keeps its sign, so a falling range works as
    // well: 20 to 4 gives 20, -3 to 1 gives -3. With equal magnitudes the end value wins.
    const double d = std::abs(outStart) <= std::abs(outEnd) ? outEnd : outStart;
    const double outSpan = std::abs(outEnd - outStart);
    if (e.outputIsMa) {
        if (d > 20.5)
            return RangeBox::CurrentOutputTooHigh;
        // Both ends are tested, because d shows only one of them: with -3 mA to 20 mA it is 20.
        if (outStart < -2.0 || outEnd < -2.0)
            return RangeBox::CurrentOutputTooLow;
        plan.rangeWord |= 2;
        plan.outFull = 20;
        // The notice uses the same fifth of the full scale as the current input.
        if (d < 4.0 || outSpan < 4.0)
            plan.notices << RangeBox::OutputAccuracy;
    } else if (d >= -0.1 && d <= 1.0) {
        // The range is chosen by d alone, before the lower limit is checked: -0.5 V to 1 V counts
        // as a 1 V range and is refused here, while -0.5 V to 2 V goes to the 10 V range and is
        // accepted. The 1 V output has the code 0, so no bit is set.
        if (outStart < -0.1 || outEnd < -0.1)
            return RangeBox::OneVoltOutputTooLow;
        plan.outFull = 1;
        if (d < 0.2 || outSpan < 0.2)
            plan.notices << RangeBox::OutputAccuracy;
    } else if (d <= 10.5) {
        // A large negative end arrives here too: -3 V to 1 V has d = -3, misses the 1 V range and
        // is refused by this limit.
        if (outStart < -1.0 || outEnd < -1.0)
            return RangeBox::TenVoltOutputTooLow;
        plan.rangeWord |= 1;
        plan.outFull = 10;
        if (outSpan < 2.0)
            plan.notices << RangeBox::OutputAccuracy;
    } else {
        return RangeBox::VoltageOutputTooHigh;
    }
    plan.outStart = outStart;
    plan.outEnd = outEnd;
    return std::nullopt;
}

} // namespace

SpecialRangePlan plan_special_range(const SpecialRangeEntry& e) {
    SpecialRangePlan plan;
    // No temperature scaling is known for this sensor: programming a voltage
    // range in its place would measure nonsense. Said first and as it is, so
    // that the user does not retype values that no entry could make possible.
    if (e.kind == SignalKind::Temperature && e.generation == RangeGeneration::V6203 &&
        e.sensorType > 2)
        return refuse(plan, RangeBox::TemperatureSensorWithoutRange);
    // The steps below read all four ends and rely on this check. Equal ends would leave no span to
    // convert.
    if (!e.inStart || !e.inEnd || !e.outStart || !e.outEnd || *e.inStart == *e.inEnd ||
        *e.outStart == *e.outEnd)
        return refuse(plan, RangeBox::ValuesImpossible);
    // The input goes first, so its notices stand before those of the output, and a refused input
    // hides what is wrong with the output.
    if (const std::optional<RangeBox> box = plan_special_input(plan, e))
        return refuse(plan, *box);
    if (const std::optional<RangeBox> box = plan_special_output(plan, e))
        return refuse(plan, *box);
    // Has to come last, since it needs the ends and full scales both steps have set. The frequency
    // start has no upper limit of its own and is caught here.
    if (!fits_word(plan.inStart, plan.inEnd, plan.inFull) ||
        !fits_word(plan.outStart, plan.outEnd, plan.outFull))
        return refuse(plan, RangeBox::ValuesImpossible);
    return plan;
}

SpecialRangeShown recognise_special_range(const SpecialRangeWords& w) {
    SpecialRangeShown shown;
    // Writes both input texts together, so they are either both set or both left empty.
    const auto show = [&](double start, double end, int decimals) {
        shown.inStart = format_fixed(start, decimals);
        shown.inEnd = format_fixed(end, decimals);
    };
    // Each divisor is 10000 over the full scale: 1000 for 10 V, 100 for 100 V, 500 for 20 mA.
    // Under code 0x30 the words 2000 and 10000 show as 4.00 and 20.00.
    switch (w.rangeWord & 0xF0) {
    case 0x10:
        show(w.in0 / 1000.0, w.in32 / 1000.0, 2);
        break;
    case 0x20:
        show(w.in0 / 100.0, w.in32 / 100.0, 1);
        break;
    case 0x30:
        shown.kind = SignalKind::Current;
        show(w.in0 / 500.0, w.in32 / 500.0, 2);
        break;
    case 0x40: {
        shown.kind = SignalKind::Frequency;
        // The end comes from the frequency words and not from in32, because it is the full scale
        // itself. With f = 5000 and in0 = 2000 the fields show 1000.0 and 5000.0.
        const double f = w.freqThousands * 1000.0 + w.freqRest;
        show(f * w.in0 / 10000.0, f, 1);
        break;
    }
    case 0x50:
        // Has to be tested before the kind is set, so that a V7537 keeps the voltage kind.
        if (w.generation == RangeGeneration::V7537) {
            show(w.in0 / 10000.0, w.in32 / 10000.0, 3);
            break;
        }
        shown.kind = SignalKind::Temperature;
        // Reverses the mapping of the plan: 2000 * 500 / 10000 - 100 gives 0 degrees. With a type
        // above 2 neither call is made and both input texts stay unset.
        if (w.sensorType < 2)
            show(w.tempStart * 500.0 / 10000.0 - 100.0, w.tempEnd * 500.0 / 10000.0 - 100.0, 1);
        else if (w.sensorType == 2)
            show(w.tempStart * 200.0 / 10000.0 - 50.0, w.tempEnd * 200.0 / 10000.0 - 50.0, 1);
        break;
    // Takes the code 0 of the 1 V range and every code without a case of its own, so a word from
    // elsewhere still shows something.
    default:
        show(w.in0 / 10000.0, w.in32 / 10000.0, 3);
        break;
    }
    switch (w.rangeWord & 0x0F) {
    case 1:
        shown.outStart = format_fixed(w.out0 / 1000.0, 2);
        shown.outEnd = format_fixed(w.out32 / 1000.0, 2);
        break;
    case 2:
        shown.outputIsMa = true;
        shown.outStart = format_fixed(w.out0 / 500.0, 2);
        shown.outEnd = format_fixed(w.out32 / 500.0, 2);
        break;
    // As on the input side, the 1 V range also stands in for unknown codes.
    default:
        shown.outStart = format_fixed(w.out0 / 10000.0, 3);
        shown.outEnd = format_fixed(w.out32 / 10000.0, 3);
        break;
    }
    return shown;
}

QString format_range_value(double value) {
    // The limits belong to the finer format: 20 gives two decimals, 20.5 gives one, and 1 gives
    // three.
    if (value > 20)
        return format_fixed(value, 1);
    if (value > 1)
        return format_fixed(value, 2);
    return format_fixed(value, 3);
}
