/*
 * Checks what a user types into a module calibration box and decides which value and which text
 * stand afterwards. An entry description becomes a NumberRule, evaluate() applies it to the text,
 * and the callers either return the result or also rewrite the box and tell the user. The watch
 * functions attach that check to a box and pass its result on. The entry's kind decides how a bad
 * number or a text is treated, so a change to one kind must be followed through both module_rule
 * and evaluate.
 */
#include "instruments/calibration/module_entry.h"

#include "common/entry_field.h"
#include "common/numbers.h"
#include "instruments/calibration/output_row.h"
#include "instruments/calibration/step_highlight.h"
#include "instruments/settings/settings_fields.h"

#include <QLineEdit>

QString only_values_text(const QString& lowText, const QString& highText) {
    return QStringLiteral("Es sind nur Werte zwischen %1 und %2 möglich!").arg(lowText, highText);
}

// The limits and the texts differ on purpose: 22.5 is accepted as typed and 30 becomes 25, while
// the message for a non-number names 20.00.
ModuleEntry meter_current_entry(const QString& pattern) {
    return {.kind = ModuleEntry::Kind::Meter,
            .low = 0,
            .high = 25,
            .substitute = 4.5,
            .lowText = QStringLiteral("0.00"),
            .highText = QStringLiteral("20.00"),
            .pattern = pattern};
}

ModuleEntry meter_reading_entry(double low, double high, double substitute, const char* lowText,
                                const char* highText, const char* pattern) {
    return {.kind = ModuleEntry::Kind::Reading,
            .low = low,
            .high = high,
            .substitute = substitute,
            .lowText = QString::fromUtf8(lowText),
            .highText = QString::fromUtf8(highText),
            .pattern = QString::fromUtf8(pattern)};
}

NumberRule module_rule(const ModuleEntry& entry) {
    NumberRule rule = calibration_rule(entry.low, entry.high, entry.substitute,
                                       only_values_text(entry.lowText, entry.highText));
    // With bounds 1 to 10 and substitute 5, a typed 12 becomes 5 for a Field, but 10 for the other
    // kinds.
    if (entry.kind == ModuleEntry::Kind::Field) {
        // Out of bounds is as wrong as no number at all.
        rule.below = entry.substitute;
        rule.above = entry.substitute;
        tell_every_outcome_alike(rule);
    }
    return rule;
}

// Needs no typed text: it fakes the outcome of a failed check and raises the box that the entry's
// rule gives for it.
void tell_no_number(const ModuleEntry& entry) {
    NumberCheck none;
    none.outcome = NumberCheck::Outcome::NotANumber;
    tell_number_check(none, module_rule(entry));
}

namespace {

// Carries the rule along with the result, so that check_module_entry can tell the user by the same
// rule the text was judged by.
struct Outcome {
    ModuleCheck check;
    NumberCheck number;
    NumberRule rule;
    QString shown;
};

Outcome evaluate(const QString& text, const ModuleEntry& entry) {
    Outcome o;
    o.rule = module_rule(entry);
    o.number = evaluate_number(text, o.rule);
    using N = NumberCheck::Outcome;
    // Also true for a number moved to a bound, which is how a reading beyond the range still
    // counts as a reading.
    o.check.typedNumber = o.number.outcome != N::NotANumber;
    o.check.accepted = o.number.outcome == N::Accepted;
    o.check.value = o.number.value;
    if (entry.kind == ModuleEntry::Kind::Field) {
        // For a Field, a replaced number counts as not typed: reading() is then empty although
        // value holds the substitute.
        o.check.typedNumber = o.check.accepted;
        o.shown = o.check.accepted ? text : format_pattern(o.check.value, entry.pattern);
    } else if (entry.kind == ModuleEntry::Kind::Meter && !o.check.typedNumber) {
        // The value still holds the substitute here, so callers must go by typedNumber or
        // reading() and not by value alone.
        o.shown = text;
    } else {
        o.shown = format_pattern(o.check.value, entry.pattern);
    }
    return o;
}

} // namespace

ModuleCheck evaluate_module_entry(const QString& text, const ModuleEntry& entry, QString* shown) {
    const Outcome o = evaluate(text, entry);
    if (shown)
        *shown = o.shown;
    return o.check;
}

ModuleCheck check_module_entry(QLineEdit* box, const ModuleEntry& entry) {
    const Outcome o = evaluate(box->text(), entry);
    // Setting an unchanged text would still move the cursor to the end and drop the box's undo
    // history.
    if (box->text() != o.shown)
        box->setText(o.shown);
    tell_number_check(o.number, o.rule);
    return o.check;
}

EntryField* watch_module_entry(QLineEdit* box, ModuleEntry entry,
                               std::function<void(const ModuleCheck&)> after) {
    // The handler owns its copies of the entry and the callback, but holds only a pointer to the
    // box. `after` runs once the box is rewritten and the outcome has been told.
    return EntryField::watch(box, [box, entry = std::move(entry), after = std::move(after)] {
        const ModuleCheck c = check_module_entry(box, entry);
        if (after)
            after(c);
    });
}

EntryField* watch_module_reading(QLineEdit* box, ModuleEntry entry, StepHighlight& steps,
                                 QWidget* next, std::function<void(const ModuleCheck&)> take) {
    // A Field would report a number beyond a bound as not typed and so hold the guidance back.
    // Field is also the default kind, so an entry whose kind was left unset is treated as a
    // Reading.
    if (entry.kind == ModuleEntry::Kind::Field)
        entry.kind = ModuleEntry::Kind::Reading;
    return watch_module_entry(box, std::move(entry),
                              [&steps, next, take = std::move(take)](const ModuleCheck& c) {
                                  // Runs for a text too, so `take` has to look at typedNumber or
                                  // reading() itself. It comes before the mark, and `steps` is
                                  // held by reference, so it must outlive the watch.
                                  if (take)
                                      take(c);
                                  if (c.typedNumber)
                                      steps.mark(next);
                              });
}
