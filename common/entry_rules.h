#pragma once

#include "common/prompts.h"
#include "common/qt_forward.h"

#include <QString>
#include <functional>
#include <optional>

class EntryField;

// The number a text stands for, or nothing when it is none: is_number's
// grammar, "," and "." alike as the decimal separator. Every number field
// reads its text through it.
std::optional<double> parse_number(const QString& text);

// The standard check of a number field: a text that is no number becomes the
// fallback, a number beyond a bound becomes that bound (or the substitute
// given for it), and each case is told in its box. The window passes the
// bounds and its texts; an empty text shows no box.
struct NumberRule {
    double low = 0;
    double high = 0;
    double fallback = 0;
    std::optional<double> below; // put in place of a number under `low` (default: low)
    std::optional<double> above; // put in place of a number over `high` (default: high)
    int decimals = 0;            // the field shows the value with this many decimals
    // How the shown value is rounded to `decimals`: halves away from zero (a
    // number pattern) or to even (the instrument's scaled integer).
    bool halfEven = false;
    // The bounds are tested on the number as the field will show it, rounded
    // as above, not on the typed one: a whole-number field takes 1000.5 as
    // 1000 and accepts it under a bound of 1000.
    bool boundsOnShown = false;
    // The order of the two bound tests. It matters only where the bounds
    // cross (`low` above `high`):
    //  - LowerElseUpper: a number under `low` becomes `low`, else one over
    //    `high` becomes `high`; one box at most.
    //  - LowerThenUpper: both tested on the typed number (a span too small for
    //    its smallest step): a number between them gets both boxes and ends at
    //    `high`.
    //  - UpperThenLower: the upper bound first, then the lower one on what
    //    stands (a bound taken from another field): every number ends at
    //    `low`, one above `high` told both boxes.
    enum class BoundOrder { LowerElseUpper, LowerThenUpper, UpperThenLower };
    BoundOrder order = BoundOrder::LowerElseUpper;

    QString invalidText;
    QString invalidTitle;
    PromptIcon invalidIcon = PromptIcon::Critical;
    QString belowText;
    QString aboveText;
    QString adjustTitle;
    PromptIcon adjustIcon = PromptIcon::Information;
};

struct NumberCheck {
    enum class Outcome { Accepted, NotANumber, Below, Above, BelowAndAbove, AboveAndBelow };
    Outcome outcome = Outcome::Accepted;
    double value = 0; // the number that stands: typed, substituted or the fallback
    qint64 parts = 0; // value x 10^decimals, rounded as the rule says
    QString text;     // what the field shows: parts with `decimals` decimals
};

// The check without widgets.
NumberCheck evaluate_number(const QString& text, const NumberRule& rule);

// Shows the box of the check's outcome, if the rule has a text for it.
void tell_number_check(const NumberCheck& check, const NumberRule& rule);

// Runs the check on the field: writes the shown text back, then shows the box
// of the outcome.
NumberCheck check_number_field(QLineEdit* field, const NumberRule& rule);

// Checks the field when it loses the focus or Enter is pressed in it after
// an edit (EntryField); `after` gets the outcome.
EntryField* watch_number(QLineEdit* field, NumberRule rule,
                         std::function<void(const NumberCheck&)> after = {});
