#include "instruments/limitswitch/v5362_entries.h"

#include "common/numbers.h"
#include "common/prompts.h"
#include "common/shared.h"
#include "common/texts.h"

#include <cmath>

namespace v5362 {

namespace {

struct FieldTexts {
    TextPair invalid; // followed by the bounds
    TextPair below;
    TextPair above;
};

FieldTexts texts_of(Field field) {
    switch (field) {
    case Field::Span4mA:
        return {{"Die Eingabe im Feld 'Eingang 4mA' ist ungültig, nur Zahlen zwischen ",
                 "The input value in field 'Input 4mA' is invalid, only values between "},
                {"Die Eingabe 'Eingang 4mA' liegt ausserhalb der unteren Grenze, er wird angepasst",
                 "The input value in field 'Input 4mA' is out of range from the lower limit, it "
                 "will be corrected"},
                {"Die Eingabe 'Eingang 4mA' liegt ausserhalb der oberen Grenze, er wird angepasst",
                 "The input value in field 'Input 4mA' is out of range from the upper limit, it "
                 "will be corrected"}};
    case Field::Span20mA:
        return {
            {"Die Eingabe im Feld 'Eingang 20mA' ist ungültig, nur Zahlen zwischen ",
             "The input value in field 'Input 20mA' is invalid, only values between "},
            {"Die Eingabe 'Eingang 20mA' liegt ausserhalb der unteren Grenze, er wird angepasst",
             "The input value in field 'Input 20mA' is out of range from the lower limit, it will "
             "be corrected"},
            {"Die Eingabe 'Eingang 20mA' liegt ausserhalb der oberen Grenze, er wird angepasst",
             "The input value in field 'Input 20mA' is out of range from the upper limit, it will "
             "be corrected"}};
    case Field::Limit1:
    case Field::Limit2: {
        const QString n = field == Field::Limit1 ? QStringLiteral("1") : QStringLiteral("2");
        return {
            {QStringLiteral("Die Eingabe im Feld 'Grenzwert %1' ist ungültig, nur Zahlen "
                            "zwischen ")
                 .arg(n),
             QStringLiteral("The input value in field 'limit contact %1' is invalid, only values "
                            "between ")
                 .arg(n)},
            {QStringLiteral("Der Grenzwert %1 liegt ausserhalb der unteren Grenze, er wird "
                            "angepasst")
                 .arg(n),
             QStringLiteral("The limit contact %1 is out of range from the lower limit, it will "
                            "be corrected")
                 .arg(n)},
            {QStringLiteral("Der Grenzwert %1 liegt ausserhalb der oberen Grenze, er wird "
                            "angepasst")
                 .arg(n),
             QStringLiteral("The limit contact %1 is out of range from the upper limit, it will "
                            "be corrected")
                 .arg(n)}};
    }
    case Field::Hysteresis1:
    case Field::Hysteresis2: {
        const QString n = field == Field::Hysteresis1 ? QStringLiteral("1") : QStringLiteral("2");
        return {
            {QStringLiteral("Die Eingabe im Feld 'Hysterese %1' ist ungültig, nur Zahlen "
                            "zwischen ")
                 .arg(n),
             QStringLiteral("The input value in field 'Hysterese %1' is invalid, only values "
                            "between ")
                 .arg(n)},
            {QStringLiteral("Die Hysterese %1 liegt ausserhalb der unteren Grenze, sie wird "
                            "angepasst")
                 .arg(n),
             QStringLiteral("The Hysteresis %1 is out of range from the lower limit, it will be "
                            "corrected")
                 .arg(n)},
            {QStringLiteral("Die Hysterese %1 liegt ausserhalb der oberen Grenze, sie wird "
                            "angepasst")
                 .arg(n),
             QStringLiteral("The Hysteresis %1 is out of range from the upper limit, it will be "
                            "corrected")
                 .arg(n)}};
    }
    }
    return {};
}

bool is_span(Field field) {
    return field == Field::Span4mA || field == Field::Span20mA;
}

bool is_hysteresis(Field field) {
    return field == Field::Hysteresis1 || field == Field::Hysteresis2;
}

// "<invalid text><low> und <high> sind möglich".
QString invalid_text(const TextPair& invalid, const QString& low, const QString& high) {
    return lang(invalid) + low + lang(" und ", " and ") + high +
           lang(" sind möglich", " are possible");
}

} // namespace

NumberRule entry_rule(Field field, const Amplifier& a) {
    const FieldTexts t = texts_of(field);
    const double lower = a.shown_lower();
    const double upper = a.shown_upper();
    NumberRule r;
    if (is_hysteresis(field)) {
        // The box names the bounds that the check applies, as the field
        // shows them.
        r.low = a.smallest_hysteresis();
        r.high = a.largest_hysteresis();
        r.fallback = r.low;
        r.decimals = 2;
        r.invalidText = invalid_text(t.invalid, format_pattern(r.low, QStringLiteral("##0.#0")),
                                     format_pattern(r.high, QStringLiteral("##0.#0")));
    } else {
        r.low = lower;
        r.high = upper;
        r.fallback = field == Field::Span20mA ? upper : lower;
        r.decimals = 1;
        r.invalidText =
            is_span(field) ? invalid_text(t.invalid, format_pattern(lower, QStringLiteral("##0.0")),
                                          format_pattern(upper, QStringLiteral("##0.0")))
                           : invalid_text(t.invalid, format_plain(lower), format_plain(upper));
    }
    const SharedTexts& titles = shared().texts;
    r.invalidTitle = titles.g_invalid_title;
    r.invalidIcon = PromptIcon::Critical;
    r.belowText = lang(t.below);
    r.aboveText = lang(t.above);
    r.adjustTitle = titles.g_adjust_title;
    r.adjustIcon = PromptIcon::Information;
    return r;
}

SpanCheck check_span(Field field, const QString& text, const Span& before, const Amplifier& a) {
    SpanCheck out;
    out.span = before;
    out.field = evaluate_number(text, entry_rule(field, a));
    const bool low = field == Field::Span4mA;
    (low ? out.span.entry4mA : out.span.entry20mA) = out.field.value;
    if (out.field.outcome == NumberCheck::Outcome::NotANumber) {
        (low ? out.span.units4mA : out.span.units20mA) = to_units(out.field.value, a);
        return out;
    }
    if (std::fabs(out.span.entry4mA - out.span.entry20mA) < a.smallest_span()) {
        out.tooSmall = true;
        out.span.entry4mA = a.shown_lower();
        out.span.entry20mA = a.shown_upper();
    }
    out.span.units4mA = to_units(out.span.entry4mA, a);
    out.span.units20mA = to_units(out.span.entry20mA, a);
    return out;
}

QString span_too_small_text() {
    return lang(QStringLiteral("Die Differenz zwischen 'Eingang 4mA' und 'Eingang 20mA' ist zu "
                               "klein, Werte werden angepasst"),
                QStringLiteral("The difference between 'Input 4mA' and 'Input 20mA' ist too "
                               "small, values will be corrected"));
}

void tell_span_check(const SpanCheck& check, Field field, const Amplifier& a) {
    tell_number_check(check.field, entry_rule(field, a));
    if (check.tooSmall) {
        const QString text = span_too_small_text();
        if (!text.isEmpty())
            prompts().message(text, shared().texts.g_adjust_title, PromptIcon::Information);
    }
}

ValueCheck check_value(Field field, const QString& text, const Amplifier& a) {
    ValueCheck out;
    out.field = evaluate_number(text, entry_rule(field, a));
    out.units = to_units(out.field.value, a);
    return out;
}

} // namespace v5362
