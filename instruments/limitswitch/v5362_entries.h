#pragma once

#include "common/entry_rules.h"
#include "instruments/limitswitch/v5362_words.h"

#include <QString>
#include <QtGlobal>

// The checks of the six entry fields of the V5362 configuration, apart from
// the window: each gives what the field shows, the value in input units and
// the boxes to show. Texts follow g_language.
namespace v5362 {

enum class Field { Span4mA, Span20mA, Limit1, Limit2, Hysteresis1, Hysteresis2 };

// The field's rule: its bounds and substitute in units shown, the decimals it
// shows, its texts and the shared titles.
NumberRule entry_rule(Field field, const Amplifier& a);

// The output span: the 4 mA and the 20 mA entry (units shown) and the values
// in input units that the transfer writes.
struct Span {
    double entry4mA = 0;
    double entry20mA = 0;
    qint32 units4mA = 0;
    qint32 units20mA = 0;
};

struct SpanCheck {
    NumberCheck field;     // the checked field, as its rule found it
    bool tooSmall = false; // both entries went back to the bounds
    Span span;             // both entries and values after the check
};

// Checks the text of one span field against the bounds, then (for a number)
// the distance to the other entry. A text that is no number puts the field's
// bound in its place and checks no distance. The 4 mA entry may lie above the
// 20 mA entry (a falling output).
SpanCheck check_span(Field field, const QString& text, const Span& before, const Amplifier& a);

// "Die Differenz zwischen 'Eingang 4mA' und 'Eingang 20mA' ist zu klein, ..."
QString span_too_small_text();
// The field's box, then the span box where the distance was too small.
void tell_span_check(const SpanCheck& check, Field field, const Amplifier& a);

// A limit or a hysteresis: what the field shows and the value in input units.
struct ValueCheck {
    NumberCheck field;
    qint32 units = 0;
};
ValueCheck check_value(Field field, const QString& text, const Amplifier& a);

} // namespace v5362
