#pragma once

#include "common/entry_rules.h"
#include "common/qt_forward.h"
#include "instruments/isolating/linear_conversion.h"

#include <QString>

// The value fields of the special-range windows of both generations.

// Accepts the text of a value field: a lone "-" is zero so far, a text that is no number is told in
// its box and becomes zero; the field then shows the value as format_range_value writes it, which
// is also returned.
QString accept_range_entry(QLineEdit* field);

// The range line: "0.200V bis 1.000V entspricht 4.00mA bis 20.00mA" (English
// joins " to " and " is equivalent to ").
QString range_line(const QString& inStart, const QString& inEnd, const QString& inUnit,
                   const QString& outStart, const QString& outEnd, const QString& outUnit);

// Shows a box of a programming run in the generation's wording.
void tell_range_box(RangeBox box, RangeGeneration generation);
