/*
 * Checks the values of an output span and reports the outcome in two separate stages.
 * check_span_end() works out the result without showing anything; tell_span_end() then needs the
 * same rule, because steps and ranges are paired by index.
 */
#include "dialogs/output_scaling.h"

#include "common/numbers.h"
#include "common/prompts.h"
#include "dialogs/display_dialog_words.h"

#include <algorithm>

int display_decimals(qint32 flags) {
    return flags & display_words::kDecimalsMask;
}

DisplaySpan display_span(qint64 firstPoint, qint64 lastPoint) {
    return {std::min(firstPoint, lastPoint), std::max(firstPoint, lastPoint)};
}

// The ends are tested independently. In a span of 0 to 1000, a start of 1200 becomes 0, but an end
// of 1200 becomes 1000.
DisplayEnds display_ends_within(const DisplaySpan& span, qint64 start, qint64 end) {
    const auto outside = [&](qint64 v) { return v < span.low || v > span.high; };
    return {outside(start) ? span.low : start, outside(end) ? span.high : end};
}

double output_within(double value, double substitute) {
    return value < 0.0 || value > 20.0 ? substitute : value;
}

SpanEndCheck check_span_end(const QString& text, const SpanEndRule& rule) {
    SpanEndCheck out;
    QString current = parse_number(text) ? text : format_fixed(rule.fallback, rule.decimals);
    // `current` is a number either way, so the dereference holds. This value stands only when
    // there are no range rules.
    out.parts = scale_to_int_away(*parse_number(current), rule.decimals);
    for (const NumberRule& r : rule.ranges) {
        const NumberCheck c = evaluate_number(current, r);
        out.steps << c;
        out.parts = c.parts;
        current = c.text;
    }
    // Compared after the corrections, since a corrected value may land on the other end.
    // `previous` is not checked again, so the caller must supply one that differs from `other`.
    if (out.parts == rule.other) {
        out.equal = true;
        out.parts = rule.previous;
    }
    out.text = format_parts(out.parts, rule.decimals);
    return out;
}

void tell_span_end(const SpanEndCheck& check, const SpanEndRule& rule, const QString& equalText) {
    if (check.equal) {
        const QString title = rule.ranges.isEmpty() ? QString() : rule.ranges.first().adjustTitle;
        prompts().message(equalText, title, PromptIcon::Information);
        return;
    }
    for (qsizetype i = 0; i < check.steps.size() && i < rule.ranges.size(); ++i)
        tell_number_check(check.steps.at(i), rule.ranges.at(i));
}
