/*
 * Supplies the checking rules for numeric entry fields and the conversion from raw instrument
 * words to the numbers those fields show. Each rule function returns a fresh Rule by value, with
 * its bounds and default in display units. loaded_value and loaded_temperature work on the reading
 * side, and their divisor has to equal the factor of the field's rule, or a loaded value would be
 * programmed back at another scale.
 */
#include "instruments/conductivity/settings_fields.h"

#include <algorithm>

// Factor 10 keeps one decimal, so 25.0 stands for word 250 and 130.0 for 1300, the upper bound in
// loaded_temperature. This rule also sets its own start text, which the other rules here leave at
// its default.
SettingsField::Rule temperature_rule() {
    SettingsField::Rule r;
    r.low = 0.0;
    r.high = 130.0;
    r.fallback = 25.0;
    r.decimals = 1;
    r.factor = 10;
    r.start = {"Nur Temperaturen zwischen ", "Only temperatures between "};
    r.lowText = QStringLiteral("0.0");
    r.highText = QStringLiteral("130.0");
    r.above = {"Die eingegebene Temperatur ist zu hoch, sie wird angepasst!",
               "The temperature is out of range from the upper limit, it will be corrected!"};
    r.below = {"Die eingegebene Temperatur ist zu tief, sie wird angepasst!",
               "The temperature is out of range from the lower limit, it will be corrected!"};
    return r;
}

SettingsField::Rule slope_rule() {
    SettingsField::Rule r;
    r.low = 0.0;
    r.high = 8.0;
    r.fallback = 2.25;
    r.decimals = 2;
    r.factor = 100;
    r.lowText = QStringLiteral("0.00");
    r.highText = QStringLiteral("8.00");
    r.above = {"Die eingegebene Temperatursteilheit ist zu hoch, sie wird angepasst!",
               "The temperature slope is out of range from the upper limit, it will be corrected!"};
    r.below = {"Die eingegebene Temperatursteilheit ist zu tief, sie wird angepasst!",
               "The temperature slope is out of range from the lower limit, it will be corrected!"};
    return r;
}

SettingsField::Rule probe_factor_rule() {
    SettingsField::Rule r;
    r.low = 0.5;
    r.high = 1.5;
    r.fallback = 1.0;
    r.decimals = 3;
    r.factor = 1000;
    r.lowText = QStringLiteral("0.500");
    r.highText = QStringLiteral("1.500");
    r.above = {"Der eingegebene Sondenfaktor ist zu gross, er wird angepasst!",
               "The cell factor ist out of range from the upper limit, it will be corrected!"};
    r.below = {"Der eingegebene Sondenfaktor ist zu klein, er wird angepasst!",
               "The cell factor ist out of range from the lower limit, it will be corrected!"};
    return r;
}

// The caller chooses the bounds, the default and the factor, while decimals and messages are
// common to all current fields. highText is passed separately and must be kept in step with high.
SettingsField::Rule current_rule(SettingsField::Bound low, double high, double fallback,
                                 const QString& highText, double factor) {
    SettingsField::Rule r;
    r.low = std::move(low);
    r.high = high;
    r.fallback = fallback;
    r.decimals = 2;
    r.factor = factor;
    r.lowText = QStringLiteral("0.0");
    r.highText = highText;
    r.above = {"Die eingegebene Begrenzung ist zu hoch, sie wird angepasst!",
               "The current limit is out of range from the upper limit, it will be corrected!"};
    r.below = {"Die eingegebene Begrenzung ist zu tief, sie wird angepasst!",
               "The current limit is out of range from the lower limit, it will be corrected!"};
    return r;
}

// Contact numbers are whole, and this rule is checked on each keystroke. Factor and correction
// messages keep the defaults of Rule, and highText is derived from high so the two cannot differ.
SettingsField::Rule contact_rule(int high) {
    SettingsField::Rule r;
    r.low = 0.0;
    r.high = high;
    r.fallback = 1;
    r.decimals = 0;
    r.trigger = SettingsField::Trigger::Keystroke;
    r.lowText = QStringLiteral("0");
    r.highText = QString::number(high);
    return r;
}

double loaded_value(qint32 raw, int low, int high, double scale) {
    return std::clamp(raw, low, high) / scale;
}

// Tenths of a degree: 253 gives 25.3, a negative word gives 0.0 and anything above 1300 gives
// 130.0.
double loaded_temperature(qint32 raw) {
    return loaded_value(raw, 0, 1300, 10.0);
}
