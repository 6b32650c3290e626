/*
 * Edits two spans that belong together, display values and output values, and writes them to the
 * instrument. load() reads the display side from the instrument, takes the output side from
 * shared().output and shows both. From then on the integer members hold the values: each check
 * turns a field's text into such an integer and rewrites the text from it. program() sends only
 * these members and never parses a field. A constructor flag chooses between 16-bit and 32-bit
 * words for the same sequence.
 */
#include "dialogs/frm_signalausgang.h"

#include "common/control_type.h"
#include "common/controls.h"
#include "common/entry_field.h"
#include "common/numbers.h"
#include "common/prompts.h"
#include "common/shared.h"
#include "common/texts.h"
#include "dialogs/display_dialog_words.h"
#include "link/link.h"
#include "link/program_run.h"
#include "link/word_read.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cmath>
#include <optional>

namespace dw = display_words;

namespace {

constexpr int kOutputDecimals = 2; // mA x 100

// Turns a scaled integer back into a value: 2000 parts with 2 decimals give 20.0, and with 0
// decimals the number stays as it is.
double from_parts(qint64 parts, int decimals) {
    return static_cast<double>(parts) / std::pow(10.0, decimals);
}

// Shown when both ends of the display span would be equal. The field captions are spelled out
// here, so a change to kDisplayMin or kDisplayMax must be made in this text as well.
QString equal_display_text() {
    return lang(QStringLiteral("Der Wert im Feld 'Anzeigewert Maximum' ist gleich dem Wert im Feld "
                               "'Anzeigewert Minimum', Wert bleibt unverändert"),
                QStringLiteral("The value 'Max. display value' is equal to the value 'Min. display "
                               "value', value remains unchanged"));
}

QString equal_output_text() {
    return lang(QStringLiteral("Der Wert im Feld 'Signalausgang Maximum' ist gleich dem Wert im "
                               "Feld 'Signalausgang Minimum', Wert bleibt unverändert"),
                QStringLiteral("The value 'Max. output signal' is equal to the value 'Min. output "
                               "signal', value remains unchanged"));
}

// "The value in the field ... is out of range": the field's German and English label.
QString out_of_range_text(const TextPair& field) {
    return lang(QStringLiteral("Der Wert im Feld '%1' liegt ausserhalb des möglichen Bereiches, er "
                               "wird angepasst")
                    .arg(field.de),
                QStringLiteral("The value '%1' is outside the possible range, it will be adjusted")
                    .arg(field.en));
}

// These pairs serve both as the captions over the fields and as the names in the out-of-range
// message, which keeps the two alike.
const TextPair kDisplayMin{"Anzeigewert Minimum", "Min. display value"};
const TextPair kDisplayMax{"Anzeigewert Maximum", "Max. display value"};
const TextPair kOutputMin{"Signalausgang Minimum", "Min. output signal"};
const TextPair kOutputMax{"Signalausgang Maximum", "Max. output signal"};

// A value outside low .. high becomes `substitute`, told in the field's box.
NumberRule range_rule(double low, double high, double substitute, int decimals,
                      const TextPair& field) {
    NumberRule r;
    r.low = low;
    r.high = high;
    // Both sides get the same substitute, not the nearer bound: with low 0, high 20 and substitute
    // 4, an entry of 25 becomes 4 and not 20.
    r.below = substitute;
    r.above = substitute;
    r.decimals = decimals;
    r.belowText = r.aboveText = out_of_range_text(field);
    r.adjustTitle = shared().texts.g_adjust_title;
    return r;
}

} // namespace

Frm_Signalausgang::Frm_Signalausgang(QWidget* owner)
    : Frm_Signalausgang(owner, QStringLiteral("Frm_Signalausgang"), false) {}

// Shared by both widths; the name gives each variant its own window name, and wide fixes the word
// width for the life of the dialog.
Frm_Signalausgang::Frm_Signalausgang(QWidget* owner, const QString& name, bool wide)
    : QDialog(owner), ui(new Controls(this)), m_wide(wide) {
    ui->name_window(name, {"Einstellen des Ausgangssignals", "Signal output adjustment"});

    // The control pointers have no initial value, so this must run before the layout, the watchers
    // and load() use them.
    build_controls();

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(But_beenden);
    buttons->addStretch();
    buttons->addWidget(But_programmieren);

    QVBoxLayout* layout = ui->layout();
    layout->addWidget(Lbl_Info1);
    layout->addSpacing(8);
    layout->addLayout(build_values());
    layout->addSpacing(12);
    layout->addStretch();
    layout->addLayout(buttons);

    // The argument picks the end of the span: false for the minimum field, true for the maximum
    // field.
    EntryField::watch(Txt_UAnzeige, [this] { check_display(false); });
    EntryField::watch(Txt_OAnzeige, [this] { check_display(true); });
    EntryField::watch(Txt_USignal, [this] { check_output(false); });
    EntryField::watch(Txt_OSignal, [this] { check_output(true); });
    connect(But_programmieren, &QPushButton::clicked, this, &Frm_Signalausgang::program);
    connect(But_beenden, &QPushButton::clicked, this, &Frm_Signalausgang::leave);

    // Comes after the controls are built because it fills the labels and fields and enables the
    // units.
    load();
    ui->place(900);
}

void Frm_Signalausgang::build_controls() {
    Lbl_Info1 = ui->label(
        QStringLiteral("Lbl_Info1"),
        {"Bitte legen Sie den Signalausgang innerhalb der untenstehenden Anzeigelimiten fest!",
         "Please specify the signal output within the display limits below!"});
    wrapped(Lbl_Info1);
    Lbl_Info2 = ui->label(QStringLiteral("Lbl_Info2"));
    Lbl_Info4 = ui->label(QStringLiteral("Lbl_Info4"), {"bis", "to"});
    Lbl_Info3 = ui->label(QStringLiteral("Lbl_Info3"));
    Lbl_Anzeigemin = ui->label(QStringLiteral("Lbl_Anzeigemin"), kDisplayMin);
    Txt_UAnzeige = ui->field(QStringLiteral("Txt_UAnzeige"));
    Lbl_Info = ui->label(QStringLiteral("Lbl_Info"), {"bis", "to"});
    Lbl_Anzeigemax = ui->label(QStringLiteral("Lbl_Anzeigemax"), kDisplayMax);
    Txt_OAnzeige = ui->field(QStringLiteral("Txt_OAnzeige"));
    Lbl_Info5 = ui->label(QStringLiteral("Lbl_Info5"), {"entspricht", "corresponds"});
    Lbl_Signalmin = ui->label(QStringLiteral("Lbl_Signalmin"), kOutputMin);
    Txt_USignal = ui->field(QStringLiteral("Txt_USignal"));
    Lbl_Info6 = ui->label(QStringLiteral("Lbl_Info6"), {"bis", "to"});
    Lbl_Signalmax = ui->label(QStringLiteral("Lbl_Signalmax"), kOutputMax);
    Txt_OSignal = ui->field(QStringLiteral("Txt_OSignal"));
    Fra_Einheit = ui->frame(QStringLiteral("Fra_Einheit"));
    Opt_V = ui->option(QStringLiteral("Opt_V"), "V");
    Opt_mA = ui->option(QStringLiteral("Opt_mA"), "mA");
    Opt_mA->setChecked(true);
    But_beenden = ui->button(QStringLiteral("But_beenden"), {"&beenden", "E&xit"});
    But_programmieren = ui->button(QStringLiteral("But_programmieren"),
                                   {"Ausgang &programmieren", "&Program output"});

    // Wide enough for a sign, six digits, the point and three decimals, plus a margin for the
    // frame.
    for (QLineEdit* f : {Txt_UAnzeige, Txt_OAnzeige, Txt_USignal, Txt_OSignal}) {
        f->setAlignment(Qt::AlignRight);
        f->setMinimumWidth(f->fontMetrics().horizontalAdvance(QStringLiteral("-999999.999")) + 16);
    }
    for (QLabel* l : {Lbl_Info2, Lbl_Info3})
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    for (QLabel* l : {Lbl_Info4, Lbl_Info, Lbl_Info5, Lbl_Info6})
        l->setAlignment(Qt::AlignCenter);
}

QLayout* Frm_Signalausgang::build_values() {
    auto* units = new QHBoxLayout(Fra_Einheit);
    units->addWidget(Opt_V);
    units->addWidget(Opt_mA);

    // The grid is created without a parent; the constructor's addLayout() takes it over.
    auto* grid = new QGridLayout;
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(2, 1);
    grid->addWidget(Lbl_Info2, 0, 0);
    grid->addWidget(Lbl_Info4, 0, 1);
    grid->addWidget(Lbl_Info3, 0, 2);
    grid->setRowMinimumHeight(1, 8);
    grid->addWidget(Lbl_Anzeigemin, 2, 0);
    grid->addWidget(Lbl_Anzeigemax, 2, 2);
    grid->addWidget(Txt_UAnzeige, 3, 0);
    grid->addWidget(Lbl_Info, 3, 1);
    grid->addWidget(Txt_OAnzeige, 3, 2);
    grid->addWidget(Lbl_Info5, 4, 0, 1, 3);
    grid->addWidget(Lbl_Signalmin, 5, 0);
    grid->addWidget(Lbl_Signalmax, 5, 2);
    grid->addWidget(Txt_USignal, 6, 0);
    grid->addWidget(Lbl_Info6, 6, 1);
    grid->addWidget(Txt_OSignal, 6, 2);
    // The unit frame spans the two output rows, 5 and 6, in a column of its own, because the units
    // apply to the output and not to the display values.
    grid->addWidget(Fra_Einheit, 5, 3, 2, 1, Qt::AlignBottom);
    return grid;
}

// Fills the members first and the controls afterwards. A failed read does not stop the loading:
// the flags word then keeps its former shared value, and the other values fall back to 0.
void Frm_Signalausgang::load() {
    InstrumentState& instrument = shared().instrument;
    OutputDialogContext& o = shared().output;

    const ReadFailure told = ReadFailure::box(PromptIcon::Critical);
    if (const auto flags = read_word_value(dw::kFlags, 0, told))
        instrument.g_config_word = *flags;
    // A value whose read fails keeps what it held: nothing on a first opening.
    const WordWidth width = word_width(m_wide);
    // A failure of this read is told nowhere, while the other reads of this method report theirs
    // through `told`.
    const qint64 first =
        read_word_value(dw::kTableOut, 0, ReadFailure::nowhere(), width).value_or(0);
    const qint64 last = read_word_value(dw::kTableOutLast, 10000, told, width).value_or(0);
    const qint64 start = read_word_value(dw::kOutputDisplayStart, 0, told, width).value_or(0);
    const qint64 end = read_word_value(dw::kOutputDisplayEnd, 10000, told, width).value_or(0);

    // The decimals come from the flags word, so that read has to come first. They affect only how
    // display parts are shown and parsed, not the stored parts.
    m_decimals = display_decimals(instrument.g_config_word);
    m_span = display_span(first, last);
    // The start and end are fitted into the span, so m_span must be set before this line.
    m_ends = display_ends_within(m_span, start, end);
    m_outputMin = scale_to_int_away(output_within(o.g_output_min, 0.0), kOutputDecimals);
    m_outputMax = scale_to_int_away(output_within(o.g_output_max, 20.0), kOutputDecimals);
    // The shared values are written back from the rounded integers, so they agree with what the
    // fields show: 2000 parts are kept as 20.0.
    o.g_output_min = from_parts(m_outputMin, kOutputDecimals);
    o.g_output_max = from_parts(m_outputMax, kOutputDecimals);

    Lbl_Info2->setText(format_parts(m_span.low, m_decimals));
    Lbl_Info3->setText(format_parts(m_span.high, m_decimals));
    show_values();

    // Only which units are offered matters: it selects the output checks.
    Opt_V->setEnabled(o.g_output_kind != 0);
    // Kind 0 leaves only mA, kind 1 only V, and any other value leaves both. At least one unit is
    // therefore enabled, and output_rule() always has a range to check.
    Opt_mA->setEnabled(o.g_output_kind != 1);
}

// Formats the integers and not the text typed before, so each field shows exactly what program()
// would send.
void Frm_Signalausgang::show_values() {
    Txt_UAnzeige->setText(format_parts(m_ends.start, m_decimals));
    Txt_OAnzeige->setText(format_parts(m_ends.end, m_decimals));
    Txt_USignal->setText(format_parts(m_outputMin, kOutputDecimals));
    Txt_OSignal->setText(format_parts(m_outputMax, kOutputDecimals));
}

SpanEndRule Frm_Signalausgang::display_rule(bool end) const {
    const double low = from_parts(m_span.low, m_decimals);
    const double high = from_parts(m_span.high, m_decimals);
    const double substitute = end ? high : low;
    SpanEndRule rule;
    rule.ranges = {range_rule(low, high, substitute, m_decimals, end ? kDisplayMax : kDisplayMin)};
    rule.decimals = m_decimals;
    rule.fallback = substitute;
    // The opposite end is what the entry must differ from; the previous value is what stays if
    // they are equal. Both are in parts, unlike the limits above.
    rule.other = end ? m_ends.start : m_ends.end;
    rule.previous = end ? m_ends.end : m_ends.start;
    return rule;
}

// Both output ends may lie between 0 and the maximum of the offered kind. They differ only in the
// substitute: the minimum field takes the kind's minimum and the maximum field its maximum.
SpanEndRule Frm_Signalausgang::output_rule(bool maximum) const {
    const OutputDialogContext& o = shared().output;
    const TextPair& field = maximum ? kOutputMax : kOutputMin;
    const double volts = maximum ? o.g_output_v_max : o.g_output_v_min;
    const double milliamps = maximum ? o.g_output_ma_max : o.g_output_ma_min;

    SpanEndRule rule;
    // With both kinds offered the voltage check runs first, the current check second.
    if (Opt_V->isEnabled())
        rule.ranges << range_rule(0.0, o.g_output_v_max, volts, kOutputDecimals, field);
    if (Opt_mA->isEnabled())
        rule.ranges << range_rule(0.0, o.g_output_ma_max, milliamps, kOutputDecimals, field);
    rule.decimals = kOutputDecimals;
    // With both kinds offered the fallback is the current value; the voltage value serves only
    // when mA is disabled.
    rule.fallback = Opt_mA->isEnabled() ? milliamps : volts;
    rule.other = maximum ? m_outputMin : m_outputMax;
    rule.previous = maximum ? m_outputMax : m_outputMin;
    return rule;
}

// Settles one display end after an entry. The rule is built first because it carries the former
// value of the very member that is overwritten below.
void Frm_Signalausgang::check_display(bool end) {
    QLineEdit* field = end ? Txt_OAnzeige : Txt_UAnzeige;
    const SpanEndRule rule = display_rule(end);
    const SpanEndCheck c = check_span_end(field->text(), rule);
    (end ? m_ends.end : m_ends.start) = c.parts;
    field->setText(c.text);
    // Told last, when the member and the field already hold the settled value.
    tell_span_end(c, rule, equal_display_text());
}

// Works like check_display() for the output, but also updates the shared context.
void Frm_Signalausgang::check_output(bool maximum) {
    QLineEdit* field = maximum ? Txt_OSignal : Txt_USignal;
    const SpanEndRule rule = output_rule(maximum);
    const SpanEndCheck c = check_span_end(field->text(), rule);
    (maximum ? m_outputMax : m_outputMin) = c.parts;
    // The shared value follows every entry, even if nothing is programmed afterwards, and load()
    // starts from it.
    double& kept = maximum ? shared().output.g_output_max : shared().output.g_output_min;
    kept = from_parts(c.parts, kOutputDecimals);
    field->setText(c.text);
    tell_span_end(c, rule, equal_output_text());
}

// Writes the output ends, the display ends and the filter between unlock and lock. The results of
// the single steps are not looked at here; `run` carries the outcome to finish().
void Frm_Signalausgang::program() {
    const auto busy = m_busy.enter();
    if (!busy)
        return;
    ProgramRun run;
    // One helper for both widths keeps the order of the writes the same in either variant. The
    // narrowing to 32 bits happens here, as the members are 64-bit.
    const auto put = [&](int address, qint64 value) {
        return m_wide ? run.write_long(address, static_cast<qint32>(value))
                      : run.write(address, static_cast<qint32>(value));
    };
    run.unlock();
    // The fields show what is written: outputs in mA x 100, display values in parts.
    put(dw::kOutputMin, m_outputMin);
    // The value goes out as hundredths: 20.00 in the field is written as 2000.
    put(dw::kOutputMax, m_outputMax);
    put(dw::kOutputDisplayStart, m_ends.start);
    put(dw::kOutputDisplayEnd, m_ends.end);
    // The filter cannot be edited here; the shared value is written along with the span, and not
    // through `put`, so its width does not depend on m_wide.
    run.write(dw::kFilter, shared().instrument.g_display_filter);
    run.lock();
    const QString done =
        lang(QStringLiteral("Ausgang programmiert"), QStringLiteral("Output programed"));
    run.finish(done, done);
}

// Does nothing while a run is active, so the dialog cannot be left through this button in the
// middle of the writes.
void Frm_Signalausgang::leave() {
    if (m_busy.busy())
        return;
    // The command goes out before polling is enabled, so that it does not meet a poll on the link.
    link().send_command(QStringLiteral("T7"), 0, 0);
    shared().instrument.g_poll_enabled = true;
    accept();
}
