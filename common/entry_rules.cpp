/*
 * Turns the text of a number field into a number that obeys a rule's bounds and reports what had
 * to be changed. The evaluation parses, tests the bounds, substitutes and formats without touching
 * a field. The field check writes its text back and picks the message boxes from its outcome; the
 * watcher runs that check from a callback, then hands the result on.
 */
#include "common/entry_rules.h"

#include "common/entry_checks.h"
#include "common/entry_field.h"
#include "common/numbers.h"

#include <QLineEdit>
#include <cmath>

std::optional<double> parse_number(const QString& text) {
    const EntryValue v = text;
    if (!is_number(v))
        return std::nullopt;
    return entry_number(v);
}

NumberCheck evaluate_number(const QString& text, const NumberRule& rule) {
    using Outcome = NumberCheck::Outcome;
    NumberCheck out;
    std::optional<double> n = parse_number(text);
    // Non-finite numbers and those from 1e15 up skip this rounding; below that, three decimals
    // still scale to about 1e18 at most, which 64 bits hold.
    if (n && rule.boundsOnShown && std::isfinite(*n) && std::abs(*n) < 1e15)
        n = static_cast<double>(rule.halfEven ? scale_to_int(*n, rule.decimals)
                                              : scale_to_int_away(*n, rule.decimals)) /
            std::pow(10.0, rule.decimals);
    if (n) {
        out.value = *n;
        // With low 10, high 5 and no substitutes, a typed 7 first becomes 5; the lower test then
        // sees that 5 and lifts it to 10.
        if (rule.order == NumberRule::BoundOrder::UpperThenLower) {
            if (out.value > rule.high) {
                out.outcome = Outcome::Above;
                out.value = rule.above.value_or(rule.high);
            }
            if (out.value < rule.low) {
                out.outcome =
                    out.outcome == Outcome::Above ? Outcome::AboveAndBelow : Outcome::Below;
                out.value = rule.below.value_or(rule.low);
            }
        } else {
            if (*n < rule.low) {
                out.outcome = Outcome::Below;
                out.value = rule.below.value_or(rule.low);
            }
            // Tests the typed number, not the substitute. With the same crossed bounds 7 is
            // already 10 here: LowerThenUpper goes on to 5, LowerElseUpper stays at 10.
            if (*n > rule.high && (out.outcome == Outcome::Accepted ||
                                   rule.order == NumberRule::BoundOrder::LowerThenUpper)) {
                out.outcome =
                    out.outcome == Outcome::Below ? Outcome::BelowAndAbove : Outcome::Above;
                out.value = rule.above.value_or(rule.high);
            }
        }
    } else {
        out.outcome = Outcome::NotANumber;
        out.value = rule.fallback;
    }
    // Rounds whatever stands by now, fallback and substitutes included. A typed 1.26 with one
    // decimal gives parts 13, while value stays 1.26 unless boundsOnShown rounded it.
    out.parts = rule.halfEven ? scale_to_int(out.value, rule.decimals)
                              : scale_to_int_away(out.value, rule.decimals);
    out.text = format_parts(out.parts, rule.decimals);
    return out;
}

void tell_number_check(const NumberCheck& check, const NumberRule& rule) {
    const auto tell = [](const QString& text, const QString& title, PromptIcon icon) {
        if (!text.isEmpty())
            prompts().message(text, title, icon);
    };
    switch (check.outcome) {
    case NumberCheck::Outcome::Accepted:
        break;
    case NumberCheck::Outcome::NotANumber:
        tell(rule.invalidText, rule.invalidTitle, rule.invalidIcon);
        break;
    case NumberCheck::Outcome::Below:
        tell(rule.belowText, rule.adjustTitle, rule.adjustIcon);
        break;
    case NumberCheck::Outcome::Above:
        tell(rule.aboveText, rule.adjustTitle, rule.adjustIcon);
        break;
    case NumberCheck::Outcome::BelowAndAbove:
        tell(rule.belowText, rule.adjustTitle, rule.adjustIcon);
        tell(rule.aboveText, rule.adjustTitle, rule.adjustIcon);
        break;
    case NumberCheck::Outcome::AboveAndBelow:
        tell(rule.aboveText, rule.adjustTitle, rule.adjustIcon);
        tell(rule.belowText, rule.adjustTitle, rule.adjustIcon);
        break;
    }
}

NumberCheck check_number_field(QLineEdit* field, const NumberRule& rule) {
    const NumberCheck c = evaluate_number(field->text(), rule);
    field->setText(c.text);
    tell_number_check(c, rule);
    return c;
}

EntryField* watch_number(QLineEdit* field, NumberRule rule,
                         std::function<void(const NumberCheck&)> after) {
    // The callback owns its copy of the rule but holds only a pointer to the field, which must
    // outlive it.
    return EntryField::watch(field, [field, rule = std::move(rule), after = std::move(after)] {
        const NumberCheck c = check_number_field(field, rule);
        if (after)
            after(c);
    });
}
