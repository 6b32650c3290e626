/*
 * Builds the rules that settings windows give their entry fields and turns stored words into
 * values to show. Each rule function returns a new object, so a caller such as
 * meter_temperature_rule can change its copy without touching another window's rule.
 */
#include "instruments/settings/settings_fields.h"

#include <algorithm>

// The bounds stand twice, as numbers and as text for the message; a caller that changes `low` or
// `high` must change `lowText` or `highText` with it.
SettingsField::Rule temperature_rule() {
    return {.low = 0.0,
            .high = 130.0,
            .fallback = 25.0,
            .decimals = 1,
            .factor = 10,
            .start = {"Nur Temperaturen zwischen ", "Only temperatures between "},
            .lowText = QStringLiteral("0.0"),
            .highText = QStringLiteral("130.0"),
            .above = {"Die eingegebene Temperatur ist zu hoch, sie wird angepasst!",
                      "The temperature is out of range from the upper limit, it will be "
                      "corrected!"},
            .below = {"Die eingegebene Temperatur ist zu tief, sie wird angepasst!",
                      "The temperature is out of range from the lower limit, it will be "
                      "corrected!"}};
}

SettingsField::Rule current_rule(SettingsField::Bound low, double high, double fallback,
                                 const QString& highText, double factor) {
    return {.low = std::move(low),
            .high = high,
            .fallback = fallback,
            .decimals = 2,
            .factor = factor,
            .lowText = QStringLiteral("0.0"),
            .highText = highText,
            .above = {"Die eingegebene Begrenzung ist zu hoch, sie wird angepasst!",
                      "The current limit is out of range from the upper limit, it will be "
                      "corrected!"},
            .below = {"Die eingegebene Begrenzung ist zu tief, sie wird angepasst!",
                      "The current limit is out of range from the lower limit, it will be "
                      "corrected!"}};
}

SettingsField::Rule contact_rule(int high) {
    return {.low = 0.0,
            .high = static_cast<double>(high),
            .fallback = 1,
            .decimals = 0,
            .trigger = SettingsField::Trigger::Keystroke,
            .lowText = QStringLiteral("0"),
            .highText = QString::number(high)};
}

double loaded_value(qint32 raw, int low, int high, double scale) {
    // The word is limited before it is divided: 1400 with a `high` of 1300 and a scale of 10.0
    // gives 130.0. `low` must not exceed `high`, which std::clamp requires.
    return std::clamp(raw, low, high) / scale;
}

double loaded_temperature(qint32 raw) {
    return loaded_value(raw, 0, 1300, 10.0);
}

void tell_every_outcome_alike(NumberRule& rule) {
    // These are copies, so the invalid text, title and icon must be set before the call; later
    // changes to them do not carry over.
    rule.belowText = rule.invalidText;
    rule.aboveText = rule.invalidText;
    rule.adjustTitle = rule.invalidTitle;
    rule.adjustIcon = rule.invalidIcon;
}
