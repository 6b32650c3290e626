#pragma once

#include "common/entry_rules.h"

#include <QString>
#include <QtGlobal>
#include <optional>
#include <span>

// The 52 entry fields of the V6172 window, one per written parameter (the
// packed ranges have a minimum and a maximum field each), with the entry rule
// that runs when a field loses the focus.
namespace v6172 {

// Which half of a packed range a field holds.
enum class Half { None, Min, Max };

struct Field {
    const char* control; // the text box
    const char* label;   // the label beside it
    const char* caption; // the label's caption (German only, as the window's)
    int param;
    Half half;
    // Decimals shown and the parameter's scaling: the integer is the shown
    // number x 10^decimals (pH 2, temperature 1, output mA 3, whole numbers 0).
    int decimals;
    double low;
    double high;
    double fallback; // a text that is no number
};

const std::span<const Field> fields();
const Field* field(const QString& control);

// The field's rule: the bounds tested on the number as shown (whole numbers
// rounded halves to even first, decimals on the typed number), "," or "." as
// the decimal separator, one adjust box for every correction.
NumberRule entry_rule(const Field& f, const QString& adjustText, const QString& adjustTitle);

// The field's text for the parameter's integer (the read-all's form).
QString shown_text(const Field& f, qint32 value);

// The integer bounds of the field (its entry bounds x 10^decimals).
qint64 scaled_low(const Field& f);
qint64 scaled_high(const Field& f);

} // namespace v6172
