/*
 * Turns the linear range window's field texts into instrument words and back, and settles what a
 * field holds once it loses the focus. Words read at opening are clamped and shown as text; an
 * edited field goes through a check that returns new texts, setting and message flag for the
 * window to apply; for programming, the texts are parsed again and rounded. Nothing is kept
 * between calls, so the caller carries the returned setting forward.
 */
#include "instruments/transducer/v5537_range_rules.h"

#include "common/entry_checks.h"
#include "common/numbers.h"
#include "instruments/transducer/v5537_words.h"

#include <QStringList>
#include <cmath>
#include <initializer_list>

namespace v5537 {

namespace {

// Has to match the bounds of the two range rows in kWords, since loading clamps with those and the
// conversions scale with this.
constexpr double kWordFullScale = 10000;
constexpr double kFrequencyLimit = 8000;
constexpr double kFrequencyStep = 10;
// The span tests allow for the rounding of the two decimals shown; the end
// field a little more than the start field.
constexpr double kStartTolerance = 1e-8;
constexpr double kEndTolerance = 1e-6;

} // namespace

std::optional<double> full_scale(int setting) {
    switch (setting) {
    case 0:
        return 20.0;
    case 1:
        return 1.0;
    case 2:
        return 10.0;
    default:
        return std::nullopt;
    }
}

// Unlike full_scale this gives a step for unknown settings too: 3 counts as 0 to 10 V with 0.1, a
// negative one as 0 to 20 mA with 0.2.
double one_percent_step(int setting) {
    if (setting == 1)
        return 0.01;
    if (setting >= 2)
        return 0.1;
    return 0.2;
}

qint32 loaded_range_word(qint32 reply) {
    EntryValue value = static_cast<double>(reply);
    // The start row serves for the end word as well, both having the bounds 0 to 10000.
    const WordEntry& w = word_entry(kRangeStart);
    return clamp_value(value, w.low, w.high, w.low, w.high);
}

qint32 loaded_frequency(qint32 reply) {
    EntryValue value = static_cast<double>(reply);
    const WordEntry& w = word_entry(kFrequency1Zero);
    return clamp_value(value, w.low, w.high, -1, w.high);
}

QString range_text(qint32 word, double fullScale) {
    // Two decimals can be coarser than the word: at 1 V full scale, word 2534 is 0.2534, shows as
    // 0.25 and converts back to 2500.
    return input_text(word * fullScale / kWordFullScale);
}

qint32 range_word(double value, double fullScale) {
    // At 20 mA full scale, 5.00 gives 5 x 10000 / 20 = 2500. Nothing here bounds the result.
    return static_cast<qint32>(round_half_even(value * kWordFullScale / fullScale));
}

QString input_text(double value) {
    return format_pattern(value, QStringLiteral("#0.#0"));
}

QString frequency_text(double value) {
    return format_pattern(value, QStringLiteral("###0"));
}

int derived_setting(int setting, double thisValue, double otherValue) {
    if (setting <= 0)
        return setting;
    // 1.00 in the field being checked already selects 0 to 10 V, while 1.00 in the other field
    // still allows 0 to 1 V.
    return thisValue < 1 && otherValue < 1.01 ? 1 : 2;
}

double widened(double value, RangeEnd end, double step, double limit) {
    if (end == RangeEnd::Start) {
        const double lower = value - step;
        // Undoes the step down and adds one up: 0.05 with step 0.2 gives -0.15, then 0.25.
        return lower < 0 ? lower + 2 * step : lower;
    }
    const double higher = value + step;
    return higher > limit ? higher - 2 * step : higher;
}

QString range_message(double limit) {
    return QStringLiteral("Es sind nur Werte zwischen ") + QStringLiteral("0") +
           QStringLiteral(" und ") + format_plain(limit) + QStringLiteral(" möglich!");
}

QString range_message_title() {
    return QStringLiteral("Falscheingabe");
}

InputCheck check_input_field(RangeEnd field, const QString& startText, const QString& endText,
                             int setting, double limit, const std::function<bool()>& spanAccepted) {
    InputCheck out{startText, endText, setting, one_percent_step(setting), false};
    const bool start = field == RangeEnd::Start;
    // Refers into `out`, so writing `own` changes the checked field and leaves its partner's text
    // alone.
    QString& own = start ? out.startText : out.endText;
    const EntryValue other = start ? endText : startText;
    EntryValue value = own;
    if (is_number(value)) {
        double v = entry_number(value);
        out.setting = derived_setting(setting, v, entry_number(other));
        out.step = one_percent_step(out.setting);
        const double tolerance = start ? kStartTolerance : kEndTolerance;
        // The step is that of the setting just derived, and the absolute difference lets the start
        // lie above the end. In doubles 0.30 - 0.10 comes out slightly below 0.2; without the
        // tolerance this span of exactly one step would raise the question.
        if (is_number(other) && std::abs(v - entry_number(other)) < out.step - tolerance) {
            if (!spanAccepted()) {
                // A refusal resets both fields and leaves rangeBox false, so no range message
                // becomes due.
                out.startText = input_text(0);
                out.endText = input_text(limit);
                return out;
            }
            v = widened(v, field, out.step, limit);
        }
        value = v;
        if (in_range(value, 0, limit)) {
            own = input_text(v);
            return out;
        }
    }
    // Reached by text that is no number and by a number outside the range; the partner keeps its
    // text.
    own = input_text(start ? 0 : limit);
    out.rangeBox = true;
    return out;
}

FrequencyCheck check_frequency_field(RangeEnd field, const QString& startText,
                                     const QString& endText, qint32 rowDefault,
                                     const std::function<bool()>& spanAccepted) {
    FrequencyCheck out{startText, endText, false};
    const bool start = field == RangeEnd::Start;
    QString& own = start ? out.startText : out.endText;
    const EntryValue partner = start ? endText : startText;
    EntryValue value = own;
    if (is_number(value)) {
        double v = entry_number(value);
        // Both numbers are compared unrounded and without a tolerance: a gap of 10 passes, one of
        // 9.5 asks. With start 1000, an end of 1005 becomes 1015 on OK.
        if (is_number(partner) && std::abs(v - entry_number(partner)) < kFrequencyStep) {
            if (!spanAccepted()) {
                out.startText = QStringLiteral("0");
                out.endText = QString::number(rowDefault);
                return out;
            }
            v = widened(v, field, kFrequencyStep, kFrequencyLimit);
        }
        value = v;
        if (in_range(value, 0, kFrequencyLimit)) {
            own = frequency_text(v);
            return out;
        }
    }
    own = frequency_text(start ? 0 : kFrequencyLimit);
    out.rangeBox = true;
    return out;
}

std::optional<qint32> frequency_part(const QString& text) {
    EntryValue value = text;
    if (!in_range(value, 0, kFrequencyLimit))
        return std::nullopt;
    // Both bounds are whole, so rounding after the range test cannot leave the range: 1000.5 gives
    // 1000, 1001.5 gives 1002. std::get needs a double in `value`, which began as text, so this
    // relies on in_range having converted it.
    return static_cast<qint32>(round_half_even(std::get<double>(value)));
}

std::optional<double> input_value(const QString& text, double limit) {
    EntryValue value = text;
    if (!in_range(value, 0, limit))
        return std::nullopt;
    return std::get<double>(value);
}

namespace {

// The lines of a message as the instrument's service texts have them,
// joined by CR LF; an empty line stays empty.
TextPair lines(std::initializer_list<const char*> de, std::initializer_list<const char*> en) {
    const auto join = [](std::initializer_list<const char*> parts) {
        QStringList out;
        for (const char* p : parts)
            out << QString::fromUtf8(p);
        return out.join(QStringLiteral("\r\n"));
    };
    return {join(de), join(en)};
}

const TextPair kSpanTitle{"Fehler: Differenz zwischen Null und max. zu gering",
                          "Error: Difference between Zero and Max. too small"};

} // namespace

RangeMessage input_span_message() {
    return {lines({"Die Differenz zwischen Null und Maximum ist kleiner als 1%",
                   "Sie haben folgende Optionen", "",
                   "OK:      Es wird 1% zum effektiv nötigen Messwert hinzugezählt", "",
                   "Abbruch: Mit Standardwerte weitermachen"},
                  {"The difference between Zero and Max. scale is less than 1%.",
                   "You have the following options:", "",
                   "OK:          1% will be added to the effective needed measuring value", "",
                   "Abbruch: Continue with default value"}),
            kSpanTitle};
}

RangeMessage frequency_span_message() {
    return {lines({"Die Differenz zwischen Null und Maximum ist kleiner als",
                   "10Hz. Sie haben folgende Optionen", "",
                   "OK:          Es werden 10Hz zum effektiv nötigen Messwert hinzugezählt", "",
                   "Abbruch: Mit Standardwerte weitermachen"},
                  {"The difference between Zero and Max. scale is less than",
                   "10Hz. You have the following options:", "",
                   "OK:          10 parts will be added to the effective needed measuring value",
                   "", "Abbruch: Continue with default value"}),
            kSpanTitle};
}

RangeMessage accuracy_message() {
    return {
        lines({"Der eingestellte Eingang ist weniger als 10% vom Messbereich.",
               "Vorsicht Messgenauigkeit!", "Sie haben folgende Optionen", "",
               "OK:          Werte Programmieren", "", "Abbruch: Neues Eingangssignal einstellen."},
              {"The adjusted input is less than 10% of measuring range.",
               "Attention measuring accuracy", "You have the following options:", "",
               "OK:          Program values", "", "Abbruch: Adjust a new input signal"}),
        {"Achtung: Messgenauigkeit!", "Warning: measuring accuracy!"}};
}

bool accuracy_warning_due(double start, double end, double step) {
    return std::abs(start - end) < 9.9 * step;
}

} // namespace v5537
