/*
 * Connects the calibration boxes and buttons to instrument words. At opening the load functions
 * read words through the caller's OpeningRepair and show the results; afterwards the watch
 * functions and the row clicks turn user input into writes. Each of those handlers enters the
 * caller's BusyFlag before it writes and gives up when the flag is taken, so a typed value and a
 * running step do not overlap. Capture steps and their rows share one index.
 */
#include "instruments/display/calibration_fields.h"

#include "common/busy_flag.h"
#include "common/controls.h"
#include "common/entry_field.h"
#include "common/entry_rules.h"
#include "common/numbers.h"
#include "common/prompts.h"
#include "common/shared.h"
#include "common/status_line.h"
#include "instruments/calibration/output_row.h"
#include "instruments/display/calibration_6281.h"
#include "instruments/display/display_words.h"
#include "instruments/display/input_capture_steps.h"
#include "link/link.h"
#include "link/opening_repair.h"
#include "link/program_run.h"

#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

namespace {

// The highest raw value a temperature point may be given by hand.
constexpr double kTemperaturePointHigh = 16368;
// A 16-bit word holds nothing below this.
constexpr double kTemperaturePointLow = -32768;
constexpr double kTemperaturePointFallback = 15000;

NumberRule temperature_point_rule() {
    NumberRule r;
    r.low = kTemperaturePointLow;
    r.high = kTemperaturePointHigh;
    r.fallback = kTemperaturePointFallback;
    r.decimals = 1;
    return r;
}

void watch_temperature_point(QLineEdit* box, int word, BusyFlag& busy) {
    box->setReadOnly(false);
    watch_number(box, temperature_point_rule(), [word, &busy](const NumberCheck& check) {
        if (check.outcome == NumberCheck::Outcome::NotANumber)
            return;
        // The result of enter() stays in scope until the handler ends, so it spans the whole
        // write.
        const auto running = busy.enter();
        if (!running)
            return;
        ProgramRun run;
        // The rule allows one decimal but the word holds whole numbers, so the typed value is
        // rounded. The cast cannot overflow, because the rule's bounds lie within 16 bits.
        run.write(word, static_cast<qint32>(round_half_even(check.value)));
        run.finish();
    });
}

} // namespace

const QList<CaptureStep>& eight_capture_steps() {
    using enum InputCapture;
    // Built once and kept until the program ends, so references to the list stay valid after this
    // function returns.
    static const QList<CaptureStep> steps = input_capture_steps({
        {Zero1V, 378, 365},
        {Zero10V, 336, 321},
        {Zero20mA, 361, 334},
        {TemperatureMinimum, 389, 354},
        {Full1V, 15872, 15456},
        {Full10V, 15367, 15342},
        {Full20mA, 15678, 15553},
        {TemperatureMaximum, 15679, 15667},
    });
    return steps;
}

QList<CaptureRow> add_eight_capture_rows(Controls* ui, QGridLayout* grid, BusyFlag& busy,
                                         std::function<QWidget*()> afterLast,
                                         const QStringList& tips) {
    const QList<CaptureStep>& steps = eight_capture_steps();
    QWidget* window = ui->window();
    // The handler outlives this call: it may keep a reference to steps because that list is
    // static, but the busy flag belongs to the caller and must live as long as the rows.
    const auto run = [window, &busy, afterLast = std::move(afterLast), &steps](int row) {
        const auto running = busy.enter();
        if (!running)
            return;
        // Widgets are looked up by object name at the click, since the rows do not exist yet when
        // this handler is made.
        const auto control = [window](const char* name) {
            return window->findChild<QWidget*>(QString::fromUtf8(name));
        };
        // A failed capture leaves the focus where it is, so the user can repeat the same step.
        if (!run_capture(qobject_cast<QLineEdit*>(control(steps[row].box)), steps[row]))
            return;
        // After row 7, the last of eight, 8 < 8 fails and afterLast() names the next widget. It
        // may return null, and the focus then stays put.
        QWidget* next = row + 1 < steps.size() ? control(steps[row + 1].button) : afterLast();
        if (next)
            next->setFocus();
    };
    const QList<CaptureRow> rows = add_capture_rows(ui, grid, steps, run, tips);
    for (int i = 0; i < rows.size(); ++i) {
        const int word = steps[i].word;
        if (word == display_words::kTemperatureMinimumPoint ||
            word == display_words::kTemperatureMaximumPoint)
            watch_temperature_point(rows[i].box, word, busy);
    }
    return rows;
}

void load_capture_words(const QList<CaptureRow>& rows, OpeningRepair& repair) {
    const QList<CaptureStep>& steps = eight_capture_steps();
    for (int word = 2; word <= 9; ++word) {
        const auto step = std::find_if(steps.begin(), steps.end(),
                                       [word](const CaptureStep& s) { return s.word == word; });
        // The steps are not in word order, so the position found in the step list picks the box.
        // This needs a step for each word from 2 to 9 and rows in the order of the steps.
        QLineEdit* box = rows[static_cast<int>(step - steps.begin())].box;
        const auto erased = [word](qint32 value) -> std::optional<qint32> {
            if (value == -1)
                return erased_calibration_default(word);
            return std::nullopt;
        };
        if (const auto value = repair.word(word, step->demoAtOpening, erased, shown_in(box)))
            show_highlighted(box, QString::number(*value));
    }
}

void load_minimum_time(QLineEdit* field, OpeningRepair& repair) {
    const auto erased = [](qint32 value) -> std::optional<qint32> {
        if (value == -1)
            return 153;
        return std::nullopt;
    };
    const ReadFailure failure =
        ReadFailure::status([field](const QString& text) { show_line(field, text); });
    // The erased word's substitute 153 stands for 153 x 0.065536 = 10.027 s, shown as 10.0270.
    if (const auto value = repair.word(display_words::kMinimumTime, 10, erased, failure))
        field->setText(minimum_time_text(*value * kMinimumTimeStep));
}

void watch_minimum_time(QLineEdit* field, BusyFlag& busy) {
    const NumberRule rule =
        calibration_rule(kMinimumTimeLow, kMinimumTimeHigh, 10 * kMinimumTimeStep,
                         QStringLiteral("Es sind nur Werte zwischen 0.10 und 326.00 möglich!"));
    watch_number(field, rule, [field, &busy](const NumberCheck& check) {
        if (check.outcome == NumberCheck::Outcome::NotANumber)
            return;
        const auto running = busy.enter();
        if (!running)
            return;
        // The time is cut down to whole steps: 1.0 s is 15.26 steps and gives word 15.
        const qint32 word = minimum_time_word(check.value);
        // Shows the time the word really stands for, so a typed 1.0 turns into 0.9830. Leaving
        // that text unchanged gives word 15 again.
        field->setText(minimum_time_text(word * kMinimumTimeStep));
        ProgramRun run;
        run.unlock();
        run.write(display_words::kMinimumTime, word);
        run.finish();
    });
}

bool load_second_range_gain(QLineEdit* field, OpeningRepair& repair) {
    const auto neutral = [](qint32 value) -> std::optional<qint32> {
        if (second_range_gain_valid(value))
            return std::nullopt;
        return kSecondRangeGainNeutral;
    };
    // A null result means the read or the repair failed; the field then keeps its text and the
    // caller learns of it through false.
    const std::optional<qint32> value =
        repair.word(display_words::kSecondRangeGain, kSecondRangeGainNeutral, neutral);
    if (!value)
        return false;
    field->setText(format_parts(*value, 2));
    return true;
}

void watch_second_range_gain(QLineEdit* field, BusyFlag& busy) {
    // Only what the user typed is checked (EntryField): Enter and leaving the
    // field write once.
    EntryField::watch(field, [field, &busy] {
        // Taken before the message below, so the flag is also held while the message is open.
        const auto running = busy.enter();
        if (!running)
            return;
        const std::optional<double> number = parse_number(field->text());
        // Text that is no number and a gain out of range both end as an empty word and are treated
        // alike from here. A gain of 2.5 gives word 250.
        const std::optional<qint32> word = number ? second_range_gain_word(*number) : std::nullopt;
        field->setText(word ? format_parts(*word, 2) : QStringLiteral("1"));
        if (!word)
            prompts().message(QStringLiteral("Es sind nur Werte zwischen 0.01 und 10.00 "
                                             "möglich! Die Verstärkung wird auf 1 gesetzt."),
                              calibration_texts::kWrongEntryTitle, PromptIcon::Critical);
        // Unlike the minimum time, a wrong entry is still written, as the neutral 100, so that the
        // instrument agrees with the 1 now in the field.
        ProgramRun run;
        run.write(display_words::kSecondRangeGain, word.value_or(kSecondRangeGainNeutral));
        run.finish();
    });
}
