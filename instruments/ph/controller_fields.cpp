/*
 * Ties each entry field of the window to its parameter, bounds, fallback and scaling in one
 * constant table, and derives the rest from a row of it. Two number forms meet here: entry_rule()
 * works on the number as the user types it, while shown_text(), scaled_low() and scaled_high()
 * deal with the parameter's integer, larger by ten to the power of the decimals. Rows are handed
 * out as pointers or a span into the static table, so they stay valid for the whole run and need
 * no owner.
 */
#include "instruments/ph/controller_fields.h"

#include "common/numbers.h"
#include "instruments/settings/settings_fields.h"

#include <QLatin1String>
#include <cmath>
#include <limits>

namespace v6172 {

namespace {

// Relay 2's Xp band in mV has no lower bound of its own; its parameter holds
// no number below the 32-bit range.
constexpr double kNoLow = std::numeric_limits<qint32>::min();

// The values follow the member order of Field: control, label, caption, parameter, half, decimals,
// low, high, fallback. Bounds and fallback are in shown units, so the pH fields say 14 and not
// 1400, and in every row the fallback lies within the bounds. Parameters 74, 75 and 76 appear
// twice, once per half, so the 52 rows cover 49 parameters. Take label names from the row instead
// of deriving them from the control: Txt_alarm12_hysterese, for one, goes with Lbl_alarmhys.
constexpr Field kFields[] = {
    // Measuring settings, alarms, filter and temperature
    {"Txt_mV_min", "Lbl_mV_min", "Eingangsbereich (mV) Min:", 74, Half::Min, 0, -1000, 1000, 0},
    {"Txt_mV_max", "Lbl_mV_max", "Eingangsbereich (mV) Max:", 74, Half::Max, 0, -1000, 1000, 0},
    {"Txt_pH_min", "Lbl_pH_min", "Eingangsbereich (pH) Min:", 75, Half::Min, 2, 0, 14, 0},
    {"Txt_pH_max", "Lbl_pH_max", "Eingangsbereich (pH) Max:", 75, Half::Max, 2, 0, 14, 0},
    {"Txt_out_min", "Lbl_out_min", "Ausgangsbereich (mA) Min:", 76, Half::Min, 3, 0, 20, 0},
    {"Txt_out_max", "Lbl_out_max", "Ausgangsbereich (mA) Max:", 76, Half::Max, 3, 0, 20, 0},
    {"Txt_tempman", "Lbl_tempman", "Temp. manuell (°C):", 18, Half::None, 1, 0, 120, 25},
    {"Txt_digitalfilter", "Lbl_digitalfilter", "Digitalfilter:", 89, Half::None, 0, 0, 100, 10},
    {"Txt_alarm1_mV", "Lbl_alarm1_mV", "A1 Sollwert mV:", 35, Half::None, 0, -1000, 1000, 0},
    {"Txt_alarm2_mV", "Lbl_alarm2_mV", "A2 Sollwert mV:", 51, Half::None, 0, -1000, 1000, 0},
    {"Txt_alarm1_pH", "Lbl_alarm1_pH", "A1 Sollwert pH:", 36, Half::None, 2, 0, 14, 0},
    {"Txt_alarm2_pH", "Lbl_alarm2_pH", "A2 Sollwert pH:", 52, Half::None, 2, 0, 14, 0},
    {"Txt_alarm1verzögerung", "Lbl_alarm1verzögerung", "A1 Verzögerung (s):", 37, Half::None, 0, 0,
     3600, 0},
    {"Txt_alarm2verzögerung", "Lbl_alarm2verzögerung", "A2 Verzögerung (s):", 38, Half::None, 0, 0,
     3600, 0},
    {"Txt_alarm12_hysterese", "Lbl_alarmhys", "Hysterese:", 92, Half::None, 0, 5, 200, 5},
    {"Txt_alarmzeit", "Lbl_alarmzeit", "Pumpenüberw. (s):", 96, Half::None, 0, 0, 10800, 0},
    // Relays 1 and 2 as a controller
    {"Txt_rel1_ph_sollwert", "Lbl_rel1_phsoll", "R1 W Sollwert pH:", 21, Half::None, 2, 0, 14, 0},
    {"Txt_rel2_ph_sollwert", "Lbl_rel2_phsoll", "R2 W Sollwert pH:", 22, Half::None, 2, 0, 14, 0},
    {"Txt_rel1_mv_sollwert", "Lbl_rel1_mvsoll", "R1 W Sollwert mV:", 29, Half::None, 0, -1000, 1000,
     0},
    {"Txt_rel2_mv_sollwert", "Lbl_rel2_mvsoll", "R2 W Sollwert mV:", 30, Half::None, 0, -1000, 1000,
     0},
    {"Txt_rel1_ph_xpband", "Lbl_rel1_ph_xpband", "R1 Xpband  pH:", 23, Half::None, 2, 0, 7, 0},
    {"Txt_rel2_ph_xpband", "Lbl_rel2_ph_xpband", "R2 Xpband  pH:", 24, Half::None, 2, 0, 7, 0},
    {"Txt_rel1_mv_xpband", "Lbl_rel1_mv_xpband", "R1 Xpband  mV:", 31, Half::None, 0, -1000, 1000,
     0},
    {"Txt_rel2_mv_xpband", "Lbl_rel2_mv_xpband", "R2 Xpband  mV:", 32, Half::None, 0, kNoLow, 1000,
     0},
    {"Txt_rel1_xtan", "Lbl_rel1_xtan", "R1 Xt an pH  (s):", 25, Half::None, 2, 0, 20, 0},
    {"Txt_rel1_xtaus", "Lbl_rel1_xtaus", "R1 Xt aus pH (s):", 69, Half::None, 2, 0, 20, 0},
    {"Txt_rel2_xtan", "Lbl_rel2_xtan", "R2 Xt an pH (s):", 26, Half::None, 2, 0, 20, 0},
    {"Txt_rel2_xtaus", "Lbl_rel2_xtaus", "R2 Xt aus pH (s):", 70, Half::None, 2, 0, 20, 0},
    {"Txt_rel1_xtan_mV", "Lbl_rel1_xtan_mV", "R1 Xt an mV (s):", 33, Half::None, 2, 0, 20, 0},
    {"Txt_rel1_xtaus_mV", "Lbl_rel1_xtaus_mV", "R1 Xt aus mV (s):", 71, Half::None, 2, 0, 20, 0},
    {"Txt_rel2_xtan_mV", "Lbl_rel2_xtan_mV", "R2 Xt an mV (s):", 34, Half::None, 2, 0, 20, 0},
    {"Txt_rel2_xtaus_mV", "Lbl_rel2_xtaus_mV", "R2 Xt aus mV (s):", 72, Half::None, 2, 0, 20, 0},
    {"Txt_rel1_minvent", "Lbl_rel1_minvent", "R1 min. Ventilzeit (s):", 93, Half::None, 2, 0, 10,
     0},
    {"Txt_rel2_minvent", "Lbl_rel2_minvent", "R2 min. Ventilzeit (s):", 94, Half::None, 2, 0, 10,
     0},
    // Relays 1 and 2 as limit switches
    {"Txt_rel1phsollwert", "Lbl_rel1phsollwert", "R1 Sollwert pH:", 19, Half::None, 2, 0, 14, 0},
    {"Txt_rel2phsollwert", "Lbl_rel2phsollwert", "R2 Sollwert pH:", 20, Half::None, 2, 0, 14, 0},
    {"Txt_rel1mvsollwert", "Lbl_rel1mvsollwert", "R1 Sollwert mV:", 27, Half::None, 0, -1000, 1000,
     0},
    {"Txt_rel2mvsollwert", "Lbl_rel2mvsollwert", "R2 Sollwert mV:", 28, Half::None, 0, -1000, 1000,
     0},
    {"Txt_rel1einschaltver", "Lbl_rel1einschltver", "R1 Einschaltverz. (s):", 41, Half::None, 0, 0,
     3600, 0},
    {"Txt_rel1ausschaltver", "Lbl_rel1ausschaltver", "R1 Ausschaltverz. (s):", 42, Half::None, 0, 0,
     3600, 0},
    {"Txt_rel2einschaltver", "Lbl_rel2einschltver", "R2 Einschaltverz. (s):", 43, Half::None, 0, 0,
     3600, 0},
    {"Txt_rel2ausschaltver", "Lbl_rel2ausschaltver", "R2 Ausschaltverz. (s):", 44, Half::None, 0, 0,
     3600, 0},
    {"Txt_rel12_hysterese", "Lbl_rel12_hysterese", "Hysterese:", 90, Half::None, 0, 5, 200, 5},
    // Relays 3 and 4
    {"Txt_rel3phsollwert", "Lbl_rel3phsollwert", "R3 Sollwert pH:", 81, Half::None, 2, 0, 14, 0},
    {"Txt_rel4phsollwert", "Lbl_rel4phsollwert", "R4 Sollwert pH:", 82, Half::None, 2, 0, 14, 0},
    {"Txt_rel3mvsollwert", "Lbl_rel3mvsollwert", "R3 Sollwert mV:", 83, Half::None, 0, -1000, 1000,
     0},
    {"Txt_rel4mvsollwert", "Lbl_rel4mvsollwert", "R4 Sollwert mV:", 84, Half::None, 0, -1000, 1000,
     0},
    {"Txt_rel3einschaltver", "Lbl_rel3einschaltver", "R3 Einschaltverz. (s):", 85, Half::None, 0, 0,
     3600, 0},
    {"Txt_rel3ausschaltver", "Lbl_rel3ausschaltver", "R3 Ausschaltverz. (s):", 86, Half::None, 0, 0,
     3600, 0},
    {"Txt_rel4einschaltver", "Lbl_rel4einschaltver", "R4 Einschaltvez. (s):", 87, Half::None, 0, 0,
     3600, 0},
    {"Txt_rel4ausschaltver", "Lbl_rel4ausschaltver", "R4 Ausschaltverz. (s):", 88, Half::None, 0, 0,
     3600, 0},
    {"Txt_rel34_hysterese", "Lbl_rel34_hysterese", "Hysterese:", 91, Half::None, 0, 5, 200, 5},
};

// Stops the build when a row is lost or added by accident; a deliberate change of the table has to
// change this number too. It checks the count alone, not whether names or parameters repeat.
static_assert(std::size(kFields) == 52);

// Gives 1 for no decimals, so whole-number fields pass through the scaling unchanged.
double power10(int decimals) {
    return std::pow(10.0, decimals);
}

} // namespace

const std::span<const Field> fields() {
    return kFields;
}

// Compares the whole name, case included, row by row, and gives null for a name that is not in the
// table, which callers must test for. The names are decoded as UTF-8 because some hold an umlaut,
// such as Txt_alarm1verzögerung.
const Field* field(const QString& control) {
    for (const Field& f : kFields)
        if (control == QString::fromUtf8(f.control))
            return &f;
    return nullptr;
}

NumberRule entry_rule(const Field& f, const QString& adjustText, const QString& adjustTitle) {
    NumberRule r;
    r.low = f.low;
    r.high = f.high;
    r.fallback = f.fallback;
    r.decimals = f.decimals;
    // A whole-number field rounds the typed number to even before its bounds
    // are tested; a decimal field tests the typed number and shows it rounded
    // as a number pattern does.
    r.halfEven = f.decimals == 0;
    // With a bound of 1000, a typed 1000.5 is first rounded to the even 1000 and passes; in a
    // hysteresis field 4.5 becomes 4 and falls below the 5. In a pH field 14.001 is tested as
    // typed and exceeds 14, although it would show as 14 with two decimals.
    r.boundsOnShown = f.decimals == 0;
    r.invalidText = adjustText;
    r.invalidTitle = adjustTitle;
    r.invalidIcon = PromptIcon::Information;
    // Comes after the text, title and icon of the invalid case are set, so that every correction
    // shows the same adjust box.
    tell_every_outcome_alike(r);
    return r;
}

// Takes the integer form: 725 in a pH field stands for 7.25, and 2000 in an mA output field for 2
// mA. The bounds of the field are not tested here.
QString shown_text(const Field& f, qint32 value) {
    return format_parts(value, f.decimals);
}

// Rounded to the nearest integer, since a cast alone would cut off a product that floating point
// left just below a whole number. A low of -1000 mV stays -1000, and the 32-bit minimum of relay
// 2's Xp band fits the 64-bit result unchanged.
qint64 scaled_low(const Field& f) {
    return static_cast<qint64>(std::llround(f.low * power10(f.decimals)));
}

// The upper bound in the same form: 14 pH gives 1400, 120 °C gives 1200 and 20 mA gives 20000.
// Compare it with the parameter's integer, not with the number in the box; for a packed range it
// applies to one half.
qint64 scaled_high(const Field& f) {
    return static_cast<qint64>(std::llround(f.high * power10(f.decimals)));
}

} // namespace v6172
