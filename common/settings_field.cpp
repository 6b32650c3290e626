/*
 * Ties a line edit to a number that is kept within its bounds. load() and check() set the field
 * value and then write the matching text, while word() only reads the value. The rule is built
 * anew for each check, so that bounds taken from other fields and the current language apply.
 */
#include "common/settings_field.h"

#include "common/entry_field.h"
#include "common/numbers.h"
#include "common/shared.h"

#include <QLineEdit>

TextPair SettingsField::values_start() {
    return {"Nur Werte zwischen ", "Only values between "};
}

QString SettingsField::non_number_text(const TextPair& start, const QString& lowText,
                                       const QString& highText) {
    // A language without texts has no message at all, not its bare bounds.
    if (!language_has_texts(shared().options.g_language))
        return {};
    return lang(start) + lowText + lang(" und ", " and ") + highText +
           lang(" möglich!", " possible!");
}

SettingsField::SettingsField(QLineEdit* field, Rule rule)
    : QObject(field), m_field(field), m_rule(std::move(rule)) {
    // A Leave field is handed to EntryField::watch. A Keystroke field gets its length limit here
    // and runs its check through run_nested, since the check itself can change the text and so
    // start another.
    if (m_rule.trigger == Trigger::Leave) {
        EntryField::watch(field, [this] { check(); });
    } else {
        field->setMaxLength(EntryField::kMaxLength);
        connect(field, &QLineEdit::textChanged, this,
                [this] { EntryField::run_nested([this] { check(); }); });
    }
}

// The value is set before the text, because in a keystroke field a changed text runs check() at
// once and its result must stand. A Leave field keeps the loaded value unrounded, whatever number
// of decimals it shows.
void SettingsField::load(double value) {
    m_value = value;
    m_field->setText(format_fixed(value, m_rule.decimals));
}

// With a factor of 10, a field value of 12.5 gives 125; with a factor of 1, a value of 2.5 gives
// 2.
qint32 SettingsField::word() const {
    return static_cast<qint32>(round_half_even(m_value * m_rule.factor));
}

NumberRule SettingsField::number_rule() const {
    const SharedTexts& texts = shared().texts;
    NumberRule r;
    r.low = m_rule.low();
    r.high = m_rule.high();
    r.fallback = m_rule.fallback;
    r.decimals = m_rule.decimals;
    r.order = NumberRule::BoundOrder::UpperThenLower;
    r.invalidText = non_number_text(m_rule.start, m_rule.lowText, m_rule.highText);
    r.invalidTitle = texts.g_invalid_title;
    r.aboveText = lang(m_rule.above);
    r.belowText = lang(m_rule.below);
    r.adjustTitle = texts.g_adjust_title;
    return r;
}

void SettingsField::check() {
    const NumberRule rule = number_rule();
    const NumberCheck c = evaluate_number(m_field->text(), rule);
    // Set before the text: a keystroke field's nested check of that text has
    // the last word on the field value.
    m_value = c.value;
    m_field->setText(c.text);
    // Told last, so that the field already shows the corrected text when the user reads the
    // message.
    tell_number_check(c, rule);
}
