#pragma once

#include "common/texts.h"

#include <QString>
#include <QtGlobal>
#include <functional>
#include <optional>

// The rules of the V5537 linear range window, apart from its widgets: the
// input setting (0: 0 to 20 mA, 1: 0 to 1 V, 2: 0 to 10 V), the conversion
// between the input fields and words 11/12, and the checks of the input and
// frequency fields.
namespace v5537 {

// The full scale of a setting in mA or V; nothing for a setting the window
// does not know.
std::optional<double> full_scale(int setting);
// One percent of the setting's full scale: the smallest span of the input.
double one_percent_step(int setting);

// A range word read at opening, kept within 0 to 10000.
qint32 loaded_range_word(qint32 reply);
// A frequency word read at opening, kept within 0 to 8000; below is shown as
// -1, the mark of an erased word.
qint32 loaded_frequency(qint32 reply);

// The field text of a range word: word x full scale / 10000 with two decimals.
QString range_text(qint32 word, double fullScale);
// The range word of a field value: value x 10000 / full scale, halves to even.
qint32 range_word(double value, double fullScale);

// The input fields show two decimals, the frequency fields whole parts.
QString input_text(double value);
QString frequency_text(double value);

// A voltage setting follows what the two fields show: 0 to 1 V when this
// field is below 1 and the other below 1.01, else 0 to 10 V. A current
// setting stays.
int derived_setting(int setting, double thisValue, double otherValue);

enum class RangeEnd { Start, End };

// A span below the smallest one widened by one step: the start moves down
// (or up when it would pass 0), the end up (or down when it would pass the
// limit).
double widened(double value, RangeEnd end, double step, double limit);

// The range message of both field kinds, the same in either language.
QString range_message(double limit);
QString range_message_title();

// The input fields as a check leaves them.
struct InputCheck {
    QString startText;
    QString endText;
    int setting = 0;
    double step = 0;
    bool rangeBox = false; // the field took its substitute: the range message is due
};

// The check of an input field when it loses the focus, for a window with a
// known setting and entry limit (20, 1 or 10). `spanAccepted` shows the span
// message and tells whether the user took OK.
InputCheck check_input_field(RangeEnd field, const QString& startText, const QString& endText,
                             int setting, double limit, const std::function<bool()>& spanAccepted);

// The frequency fields of one row as a check leaves them.
struct FrequencyCheck {
    QString startText;
    QString endText;
    bool rangeBox = false;
};

// The check of a frequency field when it loses the focus; `rowDefault` is the
// row's end after a refused span (2000 or 1000).
FrequencyCheck check_frequency_field(RangeEnd field, const QString& startText,
                                     const QString& endText, qint32 rowDefault,
                                     const std::function<bool()>& spanAccepted);

// A frequency field's part as written: a number within 0 to 8000, rounded;
// nothing otherwise.
std::optional<qint32> frequency_part(const QString& text);
// An input field's value within 0 to the limit; nothing otherwise.
std::optional<double> input_value(const QString& text, double limit);

// The OK/Cancel messages of the window, in either language.
struct RangeMessage {
    TextPair text;
    TextPair title;
};
// The input span below one percent.
RangeMessage input_span_message();
// A frequency span below 10 parts.
RangeMessage frequency_span_message();
// An input span below 9.9 % of the full scale, before programming.
RangeMessage accuracy_message();

// Programming a span below 9.9 % of the full scale asks first.
bool accuracy_warning_due(double start, double end, double step);

} // namespace v5537
