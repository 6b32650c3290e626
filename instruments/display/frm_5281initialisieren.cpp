/*
 * Builds the calibration window, fills it from the instrument and writes the standard values.
 * build() must have run before load(), because loading puts values and read failures into the rows
 * and fields created there. Loading passes one OpeningRepair through the capture words, the
 * checked words and the second range's gain. The capture rows, the output trim, the watched fields
 * and standard_values() share m_busy.
 */
#include "instruments/display/frm_5281initialisieren.h"

#include "common/controls.h"
#include "common/shared.h"
#include "common/wait_cursor.h"
#include "instruments/calibration/option_frames.h"
#include "instruments/calibration/output_row.h"
#include "instruments/display/calibration_5281.h"
#include "instruments/display/calibration_fields.h"
#include "instruments/display/display_words.h"
#include "link/link.h"
#include "link/opening_repair.h"
#include "link/program_run.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// What the user must apply at the input before each step, by button.
const struct {
    // This is the key that tips_by_step() compares with CaptureStep::button, so it must match that
    // name exactly, including case; a name that matches no step leaves its tip unused.
    const char* button;
    // The text is stored as UTF-8 and must be decoded with fromUtf8, or the umlauts would be
    // garbled.
    const char* tip;
} kTips5281[] = {
    {"But_0V1", "Der V5281 speichert die am Eingang angelegte Spannung als Null für den Eingang "
                "0 ... 1V. Sie muss 0.0V betragen."},
    {"But_0V10", "Der V5281 speichert die am Eingang angelegte Spannung als Null für den "
                 "Eingang 0 ... 10V. Sie muss 0.0V betragen."},
    {"But_0mA20", "Der V5281 speichert den am Eingang angelegten Strom als Null für den Eingang "
                  "0 ... 20mA. Er muss 0.0mA betragen."},
    {"But_1V1", "Der V5281 speichert die am Eingang angelegte Spannung als Maximum für den "
                "Eingang 0 ... 1V. Sie muss 1.0V betragen."},
    {"But_10V10", "Der V5281 speichert die am Eingang angelegte Spannung als Maximum für den "
                  "Eingang 0 ... 10V. Sie muss 10.0V betragen."},
    {"But_20mA20", "Der V5281 speichert den am Eingang angelegten Strom als Maximum für den "
                   "Eingang 0 ... 20mA. Er muss 20.0mA betragen."},
};

// Puts the tips into the order of eight_capture_steps(), whatever order the table above has, by
// looking up each step's button name.
QStringList tips_by_step() {
    QStringList tips;
    for (const CaptureStep& step : eight_capture_steps()) {
        QString tip;
        for (const auto& t : kTips5281)
            if (qstrcmp(t.button, step.button) == 0)
                tip = QString::fromUtf8(t.tip);
        // A step without a table entry adds an empty string, so that tip n still belongs to step
        // n.
        tips << tip;
    }
    return tips;
}

} // namespace

Frm_5281Initialisieren::Frm_5281Initialisieren(QWidget* owner)
    : CalibrationWindow(
          owner, QStringLiteral("Frm_5281Initialisieren"),
          {"Konfiguration der Hardware: V5281/V5376", "Hardware configuration: V5281/V5376"}) {
    assemble({.offsetTwips = 600, .sizeTwips = {6240, 5640}});
}

void Frm_5281Initialisieren::build() {
    Lbl_Eingang = input_heading(ui);

    auto* steps = new QGridLayout;
    // The lambda captures this and reads But_MinI only when it is called. The button is created a
    // few lines further down, so the lambda must not run before then.
    m_rows = add_eight_capture_rows(
        ui, steps, m_busy, [this] { return But_MinI; }, tips_by_step());

    QLabel* Lbl_Stromausgang =
        ui->label(QStringLiteral("Lbl_Stromausgang"), QStringLiteral("Stromausgang Kalibrieren"));
    But_MinI = ui->button(QStringLiteral("But_MinI"), QStringLiteral("Min. I-Ausg."));
    But_MaxI = ui->button(QStringLiteral("But_MaxI"), QStringLiteral("Max. I-Ausg."));
    Txt_MinI = capture_box(ui, QStringLiteral("Txt_MinI"), 9);
    Txt_MaxI = capture_box(ui, QStringLiteral("Txt_MaxI"), 9);
    // Both boxes have to accept typing, because the output correction works with readings the user
    // enters.
    for (QLineEdit* reading : {Txt_MinI, Txt_MaxI})
        reading->setReadOnly(false);
    // Joins the two points of the current output: "A4" belongs to the low point with target 1,
    // "A9" to the high point with target 20, matching the 1mA and 20mA captions below. Each point
    // has its own substitute value in its reading rule, so the low and high constants must not be
    // swapped.
    auto* trim = new OutputRow(But_MinI, Txt_MinI, But_MaxI, Txt_MaxI,
                               {.lowCommand = QStringLiteral("A4"),
                                .highCommand = QStringLiteral("A9"),
                                .setPoints = [] { return kOutputSetPoints5281; },
                                .lowTarget = 1,
                                .highTarget = 20,
                                .lowRule = overrange_reading_rule(kLowReadingSubstitute5281),
                                .highRule = overrange_reading_rule(kHighReadingSubstitute5281),
                                .highAnytime = true,
                                .enterDrivesHigh = true},
                               m_busy, this);
    auto* output = new QGridLayout;
    output->addWidget(Lbl_Stromausgang, 0, 0, 1, 3);
    output->addWidget(ui->label(QStringLiteral("Lbl_1mA"), QStringLiteral("Eichen 1mA")), 1, 0);
    output->addWidget(But_MinI, 1, 1);
    output->addWidget(Txt_MinI, 1, 2);
    output->addWidget(ui->label(QStringLiteral("Lbl_20mA"), QStringLiteral("Eichen 20mA")), 2, 0);
    output->addWidget(But_MaxI, 2, 1);
    output->addWidget(Txt_MaxI, 2, 2);

    Txt_Tmin = ui->field(QStringLiteral("Txt_Tmin"));
    // The preset goes in before the watcher is attached; load_checked_words() later hands the
    // field to load_minimum_time().
    Txt_Tmin->setText(QStringLiteral("10"));
    watch_minimum_time(Txt_Tmin, m_busy);
    Txt_Gain931 = ui->field(QStringLiteral("Txt_Gain931"));
    watch_second_range_gain(Txt_Gain931, m_busy);
    auto* entries = new QGridLayout;
    entries->addWidget(ui->label(QStringLiteral("LbL_Fmin"), "Minimale Zeit F-Eingang"), 0, 0, 1,
                       2);
    entries->addWidget(Txt_Tmin, 1, 0);
    entries->addWidget(ui->label(QStringLiteral("Lbl_ms"), "ms"), 1, 1);
    entries->addWidget(ui->label(QStringLiteral("Label1"), "Ver.9.31 Gain 2.Bereich"), 2, 0, 1, 2);
    entries->addWidget(Txt_Gain931, 3, 0);

    Opt_5281 = ui->option(QStringLiteral("Opt_5281"), "V5281");
    Opt_5376 = ui->option(QStringLiteral("Opt_5376"), "V5376");
    Frm_Typ = m_frames->frame("Frm_Typ", "Typ", {Opt_5281, Opt_5376});
    // The V5281 is the initial choice. It also remains shown when load_type() cannot read the
    // type.
    m_frames->show_held(Frm_Typ, Opt_5281);
    // Both options refer to the same identity word and differ only in the code. load_type() does
    // the reverse and turns the code read into an option.
    m_frames->add_value(Opt_5281, display_words::kIdentity, display_words::kType5281);
    m_frames->add_value(Opt_5376, display_words::kIdentity, display_words::kType5376);

    // The tip states what standard_values() writes, so the two must be changed together. The gain
    // of 100% is the word value 10000 there.
    add_standard_values_button("Setzt Grenzwerte = 0, Hysterese = 5, Gain = 100%, Null = 0%");
    add_end_buttons(QStringLiteral("But_initloeschen"), "Initialisierung löschen");
    // The exit button is looked up when the codes have been sent, not while the window is being
    // built.
    trim->on_codes_sent([this] { exit_button()->setFocus(); });

    auto* left = new QVBoxLayout;
    left->addWidget(Lbl_Eingang);
    left->addLayout(steps);
    left->addSpacing(8);
    left->addLayout(output);
    left->addStretch();
    auto* right = new QVBoxLayout;
    right->addLayout(entries);
    right->addWidget(Frm_Typ);
    lay_out_end_buttons(right);
    auto* columns = new QHBoxLayout;
    columns->addLayout(left);
    columns->addSpacing(12);
    columns->addLayout(right);
    ui->layout()->addLayout(columns);
}

// --- Opening ----------------------------------------------------------------

void Frm_5281Initialisieren::load() {
    // The wait cursor is held by this object until load() returns, so it covers all the reads
    // below.
    const WaitCursor hourglass;
    // Changes must be opened first, since the steps that take the OpeningRepair can write
    // corrected words back.
    open_changes();
    load_type();
    // One object serves all three steps that follow. load_type() comes before it and does not take
    // it, as it only reads.
    OpeningRepair repair;
    load_capture_words(m_rows, repair);
    load_checked_words(repair);
    load_second_range_gain(Txt_Gain931, repair);
}

// A code other than the V5281's is shown as V5376, without a check for a third type. A failed read
// is reported in the first capture row's box, so m_rows must not be empty here.
void Frm_5281Initialisieren::load_type() {
    // What the instrument holds is shown, not chosen: nothing is written here.
    if (const auto type = read_word_value(display_words::kIdentity, display_words::kType5281,
                                          shown_in(m_rows.front().box)))
        m_frames->show_held(Frm_Typ, *type == display_words::kType5281 ? Opt_5281 : Opt_5376);
}

void Frm_5281Initialisieren::load_checked_words(OpeningRepair& repair) {
    // Each word read is written back within its range; the output codes are
    // shown. The minimum time comes before the filter, as the instrument's
    // own order has it.
    const struct {
        // The word's address also selects its range in bounded_at_opening_5281() and marks the
        // filter entry in the loop.
        int word;
        // The value handed to the read as its demo value; 1056, for example, is the one for the
        // low output code.
        qint32 demo;
        // Null for a word that has no box in this window; a failed read of such a word is reported
        // nowhere.
        QLineEdit* shown;
    } checked[] = {{display_words::kOutputLowCode, 1056, Txt_MinI},
                   {display_words::kOutputHighCode, 3567, Txt_MaxI},
                   {display_words::kOutputDisplayStart, 0, nullptr},
                   {display_words::kOutputDisplayEnd, 9999, nullptr},
                   {display_words::kOutputMin, 400, nullptr},
                   {display_words::kOutputMax, 2000, nullptr},
                   {display_words::kFrequencyFullScale, 1000, nullptr},
                   {display_words::kFilter, 4, nullptr}};
    // The table's order is the order of the exchange with the instrument, so moving an entry
    // changes the sequence on the link.
    for (const auto& c : checked) {
        if (c.word == display_words::kFilter)
            load_minimum_time(Txt_Tmin, repair);
        // Binds the current word to its range rule, so that repair.word() gets a function of the
        // value alone. It refers to the loop's c and must not be kept beyond this pass.
        const auto bounded = [&c](qint32 value) -> std::optional<qint32> {
            return bounded_at_opening_5281(c.word, value);
        };
        // The failure target follows the box: output codes report in their own field, the
        // remaining words stay silent.
        const auto value = repair.word(c.word, c.demo, bounded,
                                       c.shown ? shown_in(c.shown) : ReadFailure::nowhere());
        // Only a value that was obtained is displayed; after a failure the box is not overwritten
        // with a number.
        if (value && c.shown)
            show_highlighted(c.shown, QString::number(*value));
    }
}

// --- Standard values ----------------------------------------------------------

// Not the instrument's own ("TD"): the limits, hystereses, gain, zero and
// Tolmo current are written one by one.
void Frm_5281Initialisieren::standard_values() {
    // Returns without writing anything while another action of this window holds m_busy; the guard
    // is released when the method ends.
    const auto busy = m_busy.enter();
    if (!busy)
        return;
    // No unlock or lock surrounds these writes, because load() has already opened the instrument
    // for changes.
    ProgramRun run;
    run.write(display_words::kLimit1, 0);
    run.write(display_words::kLimit2, 0);
    run.write(display_words::kHysteresis1, 5);
    run.write(display_words::kHysteresis2, 5);
    // The gain is counted in hundredths of a percent: 10000 is 100%.
    run.write(display_words::kGain, 10000);
    run.write(display_words::kZero, 0);
    run.write(display_words::kTolmoCurrent, 0);
    run.finish();
}
