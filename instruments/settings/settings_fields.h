#pragma once

#include "common/entry_rules.h"
#include "common/settings_field.h"

#include <QString>
#include <QtGlobal>

// The entry fields that the settings windows of the instrument families share:
// the same bounds, defaults, patterns and texts wherever they stand.

// Manual temperature, °C: 0.0 to 130.0, default 25.0, "##0.0", word x 10.
SettingsField::Rule temperature_rule();
// A current in mA from `low` to `high`, "#0.#0", word x 100 unless said otherwise;
// `highText` is the upper bound as the non-number message names it.
SettingsField::Rule current_rule(SettingsField::Bound low, double high, double fallback,
                                 const QString& highText, double factor = 100);
// A limit or hysteresis of a limit contact in display counts, checked on every
// change of its text: 0 to `high`, default 1, whole numbers, moved without a box.
SettingsField::Rule contact_rule(int high);

// A word read from the instrument, limited as the load limits it and divided
// by its scale.
double loaded_value(qint32 raw, int low, int high, double scale);

// The manual temperature as the load shows it. The field takes up to 130.0 °C,
// so the load keeps a stored temperature up to that bound: limiting it to
// 120.0 would turn a programmed 125.0 °C into 120.0 at the next programming.
double loaded_temperature(qint32 raw);

// Makes a number rule tell whatever it refuses or moves with the box of a text
// that is no number: the same text, title and icon for every outcome.
void tell_every_outcome_alike(NumberRule& rule);
