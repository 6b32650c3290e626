#pragma once

#include "common/entry_rules.h"
#include "common/qt_forward.h"
#include "common/texts.h"

#include <QObject>
#include <concepts>
#include <functional>

// A number field of an instrument's settings window. It keeps a field value,
// the number as entered and limited to its bounds, beside its text: the
// window's load sets it from the instrument, the field's check from the text,
// and programming scales the field value (never the rounded text) into its
// parameter word.
//
// The check is the standard number check (evaluate_number): a text that is no
// number becomes the default, reported under g_invalid_title with a message
// joined from the field's pieces; a number beyond a bound becomes that bound,
// with the field's too-high or too-low text under g_adjust_title. It runs when
// the field loses the focus (Leave) or on every change of the text, typed,
// pasted or written by the window itself (Keystroke). A keystroke check that
// rewrites the text checks the field once more, inside the first check; that
// nested check finds a number within the bounds in the field's pattern and
// leaves the field value equal to the number shown. The box of the first
// check comes after it.
class SettingsField : public QObject {
    Q_OBJECT
public:
    // A bound: a fixed number, or one taken when the check runs (the value
    // another field shows).
    class Bound {
    public:
        Bound(double fixed) : m_fixed(fixed) {}
        template <class F>
        requires std::is_invocable_r_v<double, F> Bound(F from) : m_from(std::move(from)) {}
        double operator()() const { return m_from ? m_from() : m_fixed; }

    private:
        double m_fixed = 0;
        std::function<double()> m_from;
    };

    enum class Trigger { Leave, Keystroke };

    struct Rule {
        Bound low = 0.0;
        Bound high = 0.0;
        double fallback = 0; // the value of a text that is no number
        int decimals = 0;    // places after the point of the field's pattern
        double factor = 1;   // field value x factor = the parameter word
        Trigger trigger = Trigger::Leave;
        // The non-number message: start, low text, " und ", high text, " möglich!".
        TextPair start = values_start();
        QString lowText = {};
        QString highText = {};
        TextPair above = {}; // too-high text; none: moved without a box
        TextPair below = {}; // too-low text
    };

    static TextPair values_start(); // "Nur Werte zwischen "
    // The non-number message of a field with these bounds in the language of
    // g_language ("Nur Werte zwischen 0 und 65535 möglich!"); empty for a
    // language without texts.
    static QString non_number_text(const TextPair& start, const QString& lowText,
                                   const QString& highText);

    // The field owns its SettingsField.
    SettingsField(QLineEdit* field, Rule rule);

    QLineEdit* field() const { return m_field; }
    double value() const { return m_value; }

    // The value from the instrument: becomes the field value and is shown in
    // the field's pattern (which checks a keystroke field).
    void load(double value);
    // The field value x factor as a whole number, halves to even.
    qint32 word() const;

    // The rule of the check with the bounds as they stand now, in the
    // language of g_language.
    NumberRule number_rule() const;
    // The check, as leaving the field or changing its text runs it.
    void check();

private:
    QLineEdit* m_field;
    Rule m_rule;
    double m_value = 0;
};
