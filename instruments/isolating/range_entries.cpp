/*
 * Turns a typed value into a number's text that both the field and the caller get, and words the
 * range line and the run's message boxes in the current language. The functions keep no state of
 * their own.
 */
#include "instruments/isolating/range_entries.h"

#include "common/numbers.h"
#include "common/prompts.h"
#include "common/texts.h"

#include <QLineEdit>

QString accept_range_entry(QLineEdit* field) {
    const QString text = field->text().trimmed();
    // A lone minus sign is the start of a negative number: zero so far.
    std::optional<double> value = text == QLatin1String("-") ? 0.0 : parse_number(text);
    // An entry that does not parse does not stop the flow: after the message it goes on as zero,
    // so the caller gets a formatted number in this case too and the rejected text leaves the
    // field.
    if (!value) {
        prompts().message(
            lang("Der eingegebene Wert ist keine reine Zahl! Bitte kontrollieren Sie, ob der Wert "
                 "Buchstaben enthält oder der Dezimalpunkt(1.05 oder 1,05) falsch ist.",
                 "The value you have entered is not a number! Please verify if the value "
                 "contains alphanumeric characters or if the decimal point(1.05/1,05) is "
                 "incorrect."),
            lang("Ungültige Zeichen in der Eingabe", "Invalid characters"), PromptIcon::Critical);
        value = 0.0;
    }
    const QString accepted = format_range_value(*value);
    field->setText(accepted);
    return accepted;
}

QString range_line(const QString& inStart, const QString& inEnd, const QString& inUnit,
                   const QString& outStart, const QString& outEnd, const QString& outUnit) {
    // The blanks belong to the joining words, so each unit stands directly behind its number.
    const QString to = lang(" bis ", " to ");
    const QString is = lang(" entspricht ", " is equivalent to ");
    return inStart + inUnit + to + inEnd + inUnit + is + outStart + outUnit + to + outEnd + outUnit;
}

void tell_range_box(RangeBox box, RangeGeneration generation) {
    const RangeBoxText t = range_box(box, generation);
    prompts().message(lang(t.text), lang(t.title), t.icon);
}
