#pragma once

#include <QString>
#include <QtGlobal>
#include <variant>

// The value an entry check takes by reference: empty (never assigned), a text,
// or a number. in_range and clamp_value replace a text by its number.
using EntryValue = std::variant<std::monostate, QString, double>;

// True when the value is a number or a text that reads as one: optional blanks,
// an optional sign, digits with at most one decimal separator ("." or ","
// alike; no separator between thousands), an optional exponent. The one
// number grammar of every entry.
bool is_number(const EntryValue& value);

// The number of a value that is_number accepts (0 otherwise).
double entry_number(const EntryValue& value);

// Replaces a numeric value by its number and tells whether low <= value <= high.
bool in_range(EntryValue& value, double low, double high);

// -1 when the value is no number; otherwise the value (replaced by its number),
// `below` when under low, `above` when over high, as a 16-bit integer rounded
// half to even.
qint16 clamp_value(EntryValue& value, double low, double high, double below, double above);
