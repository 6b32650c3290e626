/*
 * Edits the input range and the two frequency rows of the V5537 and writes them in one programming
 * run. The constructor builds the controls, watches the fields and loads the words. m_setting,
 * m_limit and m_step describe the input range: load and choose_unit set all that apply,
 * check_input may move the setting and the step, and program writes from them. The checks are
 * v5537 functions that take the texts and return corrected ones, which this window shows.
 * Programming needs both a complete load and a known limit.
 */
#include "instruments/transducer/frm_5537bereich.h"

#include "common/control_type.h"
#include "common/controls.h"
#include "common/entry_field.h"
#include "common/prompts.h"
#include "common/wait_cursor.h"
#include "instruments/calibration/module_waits.h"
#include "instruments/transducer/v5537_pictures.h"
#include "instruments/transducer/v5537_words.h"
#include "link/load_reads.h"
#include "link/program_run.h"
#include "link/run_end.h"

#include <QAction>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <utility>

namespace {

bool ask(const v5537::RangeMessage& m) {
    // Every answer other than Ok counts as a refusal.
    return prompts().message(lang(m.text), lang(m.title), PromptIcon::None,
                             PromptButtons::OkCancel) == PromptAnswer::Ok;
}

void tell_range(double limit) {
    prompts().message(v5537::range_message(limit), v5537::range_message_title(),
                      PromptIcon::Critical);
}

void show_text(QLineEdit* field, const QString& text) {
    // QLineEdit::setText moves the cursor to the end and clears the undo history, even for an
    // equal text. Without this test, a check that corrects nothing would disturb someone typing in
    // the middle of a number.
    if (field->text() != text)
        field->setText(text);
}

} // namespace

Frm_5537Bereich::Frm_5537Bereich(QWidget* owner) : QDialog(owner), ui(new Controls(this)) {
    ui->name_window(QStringLiteral("Frm_5537Bereich"), {"Programmieren eines Linearbereiches",
                                                        "Programming of a linear measuring range"});
    QMenu* file = ui->menu(ui->menu_bar(), QStringLiteral("Mnu_Datei"), {"Datei", "File"});
    connect(ui->action(file, QStringLiteral("Mnu_beenden"), {"beenden", "Exit"}),
            &QAction::triggered, this, &QDialog::accept);

    QLabel* Lbl_1 = as_heading(
        ui->label(QStringLiteral("Lbl_1"), {"1. Schalter einstellen", "1. Set switches"}));
    auto* Picture1 = switch_block_picture(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    QLabel* Lbl_switch = ui->label(QStringLiteral("Lbl_switch"),
                                   {"--> Schalterstellung für den programmierbaren Bereich",
                                    "--> Switch setting for programmable range"});
    QLabel* Lbl_2 = as_heading(
        ui->label(QStringLiteral("Lbl_2"), {"2. Bereich programmieren", "2. Program range"}));
    QLabel* Lbl_Eingang =
        as_heading(ui->label(QStringLiteral("Lbl_Eingang"), {"Eingangssignal:", "Input Signal:"}));
    QLabel* Lbl_Ausgang = as_heading(
        ui->label(QStringLiteral("Lbl_Ausgang"), {"Frequenzausgang:", "Frequency Output:"}));
    QLabel* Lbl_minFreq = ui->label(QStringLiteral("Lbl_minFreq"),
                                    {"(Mindest Frequenz:\n0Hz entspricht 0.25Hz)",
                                     "(Lowest frequency:\n0Hz is equivalent to 0.25Hz)"});

    // Must run before the two grids are built: they place the fields and rows that this call
    // creates.
    QGroupBox* Fr_Opt = build_entry_fields();
    QGridLayout* input = build_input_grid(Lbl_Eingang, Fr_Opt);
    QGridLayout* output = build_output_grid(Lbl_Ausgang, Lbl_minFreq);
    QHBoxLayout* buttons = build_end_buttons();

    auto* switches = new QHBoxLayout;
    switches->addWidget(Picture1);
    switches->addWidget(Lbl_switch, 1);

    QVBoxLayout* layout = ui->layout();
    layout->addWidget(Lbl_1);
    layout->addLayout(switches);
    layout->addSpacing(8);
    layout->addWidget(Lbl_2);
    layout->addLayout(input);
    layout->addSpacing(8);
    layout->addLayout(output);
    layout->addSpacing(8);
    layout->addLayout(buttons);

    // Needs the fields and m_rows, so it follows the building steps.
    watch_entries();
    load();
    ui->place(600);
}

// The input ends, the unit options and the two frequency rows' ends.
QGroupBox* Frm_5537Bereich::build_entry_fields() {
    Txt_WertUE = ui->field(QStringLiteral("Txt_WertUE"));
    Txt_WertOE = ui->field(QStringLiteral("Txt_WertOE"));
    QGroupBox* Fr_Opt = ui->frame(QStringLiteral("Fr_Opt"));
    Opt_mA = ui->option(QStringLiteral("Opt_mA"), "mA");
    Opt_V = ui->option(QStringLiteral("Opt_V"), "V");
    auto* units = new QHBoxLayout(Fr_Opt);
    units->addWidget(Opt_mA);
    units->addWidget(Opt_V);
    // The clicks pass setting codes, 0 for mA and 2 for V. V has more than one code: show_setting
    // ticks it for every known setting except 0.
    ui->on_click(Opt_mA, [this] { choose_unit(0); });
    ui->on_click(Opt_V, [this] { choose_unit(2); });

    const char* names[2][2] = {{"Txt_WertUA1", "Txt_WertOA1"}, {"Txt_WertUA2", "Txt_WertOA2"}};
    const qint32 defaults[2] = {v5537::kFrequency1Default, v5537::kFrequency2Default};
    // Filled by position as start, end and default, so the order here must match the members of
    // FrequencyRow.
    for (int r = 0; r < 2; ++r)
        m_rows[r] = {ui->field(QString::fromLatin1(names[r][0])),
                     ui->field(QString::fromLatin1(names[r][1])), defaults[r]};
    return Fr_Opt;
}

// The "to" between the ends of a row, numbered from the input row on.
QLabel* Frm_5537Bereich::to_label(int index) {
    // Index 0 is the input row; the frequency rows use 1 and 2.
    return ui->label(Controls::element(QStringLiteral("Lbl_Bis1"), index), {"bis", "to"});
}

QGridLayout* Frm_5537Bereich::build_input_grid(QLabel* title, QGroupBox* units) {
    auto* input = new QGridLayout;
    input->addWidget(title, 0, 0, 1, 4);
    input->addWidget(Txt_WertUE, 1, 0);
    input->addWidget(to_label(0), 1, 1);
    input->addWidget(Txt_WertOE, 1, 2);
    input->addWidget(units, 1, 3);
    // Column 4 holds nothing and takes the spare width, which keeps the fields together on the
    // left.
    input->setColumnStretch(4, 1);
    return input;
}

QGridLayout* Frm_5537Bereich::build_output_grid(QLabel* title, QLabel* lowest) {
    auto* output = new QGridLayout;
    output->addWidget(title, 0, 0, 1, 3);
    // The title covers columns 0 to 2 and this note columns 3 to 6, so they share grid row 0
    // without overlapping.
    output->addWidget(lowest, 0, 3, 1, 4);
    const TextPair s5[2] = {{"S5 = AUS", "S5 = OFF"}, {"S5 = EIN", "S5 = ON"}};
    const char* s5Names[2] = {"Lbl_Off", "Lbl_On"};
    const char* hz[2] = {"Label1", "Label2"};
    const char* parts[2] = {"Lbl_Anzeige1", "Lbl_Anzeige2"};
    // Grid row 0 is taken by the title, so frequency row r stands in grid row r + 1; the same
    // offset numbers its "to" label.
    for (int r = 0; r < 2; ++r) {
        output->addWidget(ui->label(QString::fromLatin1(s5Names[r]), s5[r]), r + 1, 0);
        output->addWidget(m_rows[r].start, r + 1, 1);
        output->addWidget(to_label(r + 1), r + 1, 2);
        output->addWidget(m_rows[r].end, r + 1, 3);
        output->addWidget(ui->label(QString::fromLatin1(hz[r]), "Hz"), r + 1, 4);
        output->addWidget(ui->label(QString::fromLatin1(parts[r]),
                                    {"(0 bis 8000 Teile möglich)", "(0 to 8000 parts possible)"}),
                          r + 1, 5);
    }
    output->setColumnStretch(6, 1);
    return output;
}

QHBoxLayout* Frm_5537Bereich::build_end_buttons() {
    // Must exist before load runs, because enable_programming sets its state at the end of the
    // load.
    But_Programmieren =
        ui->button(QStringLiteral("But_Programmieren"), {"&Programmieren", "&Program"});
    QPushButton* But_Beenden = ui->button(QStringLiteral("But_Beenden"), {"&Beenden", "&Exit"});
    connect(But_Programmieren, &QPushButton::clicked, this, &Frm_5537Bereich::program);
    connect(But_Beenden, &QPushButton::clicked, this, &QDialog::accept);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(But_Programmieren);
    buttons->addWidget(But_Beenden);
    return buttons;
}

// Every change of an end is checked at once.
void Frm_5537Bereich::watch_entries() {
    EntryField::watch(Txt_WertUE, [this] { check_input(v5537::RangeEnd::Start); });
    EntryField::watch(Txt_WertOE, [this] { check_input(v5537::RangeEnd::End); });
    // The lambdas copy the row with its pointers and default, so m_rows must be complete by now; a
    // later change to it would not reach them.
    for (const FrequencyRow& row : m_rows) {
        EntryField::watch(row.start, [this, row] { check_frequency(row, v5537::RangeEnd::Start); });
        EntryField::watch(row.end, [this, row] { check_frequency(row, v5537::RangeEnd::End); });
    }
}

void Frm_5537Bereich::load() {
    const WaitCursor hourglass;
    LoadReads reads;
    // Both range words are read before the setting is shown, because show_setting needs them
    // together with the setting to form the texts. The second argument of each read is its demo
    // value.
    const qint32 start = v5537::loaded_range_word(reads.read(v5537::kRangeStart, 111));
    const qint32 end = v5537::loaded_range_word(reads.read(v5537::kRangeEnd, 2222));
    show_setting(reads.read(v5537::kInputSetting, 1), start, end);
    // Pairs each field with its word: the gain word belongs to the end of a row and the zero word
    // to its start. program must keep the same pairing, or a load followed by programming would
    // swap the ends.
    const struct {
        QLineEdit* field;
        int word;
        qint32 demo;
    } frequencies[] = {{m_rows[0].end, v5537::kFrequency1Gain, 222},
                       {m_rows[0].start, v5537::kFrequency1Zero, 111},
                       {m_rows[1].end, v5537::kFrequency2Gain, 222},
                       {m_rows[1].start, v5537::kFrequency2Zero, 111}};
    for (const auto& f : frequencies)
        f.field->setText(QString::number(v5537::loaded_frequency(reads.read(f.word, f.demo))));
    // Fields that show another word's value must not be programmed.
    m_loadComplete = reads.complete();
    // Runs after show_setting and the completeness result, since it depends on both m_limit and
    // m_loadComplete.
    enable_programming();
}

void Frm_5537Bereich::show_setting(int setting, qint32 start, qint32 end) {
    // Only shown: the setting read stays in force, whatever an option's
    // click would choose.
    m_setting = setting;
    // Empty for an unknown setting. That state keeps programming off and makes check_input return
    // at once.
    m_limit = v5537::full_scale(setting);
    if (!m_limit) {
        // A setting the window does not know: no unit, no fields, until the
        // user chooses one.
        Txt_WertUE->setEnabled(false);
        Txt_WertOE->setEnabled(false);
        return;
    }
    m_step = v5537::one_percent_step(setting);
    (setting == 0 ? Opt_mA : Opt_V)->setChecked(true);
    // The setting, limit and step are in place before the texts, because check_input works from
    // them and a changed field can run it.
    Txt_WertUE->setText(v5537::range_text(start, *m_limit));
    Txt_WertOE->setText(v5537::range_text(end, *m_limit));
}

// Discards the input range shown so far and offers the full one, from 0 to the limit of the chosen
// unit. `setting` must be one that full_scale knows, as the limit is used below without a test.
void Frm_5537Bereich::choose_unit(int setting) {
    m_setting = setting;
    m_limit = v5537::full_scale(setting);
    m_step = v5537::one_percent_step(setting);
    // The fields may be off since a load that found an unknown setting.
    Txt_WertUE->setEnabled(true);
    Txt_WertOE->setEnabled(true);
    Txt_WertUE->setText(v5537::input_text(0));
    Txt_WertOE->setText(v5537::input_text(*m_limit));
    // After an unknown setting this choice supplies the missing limit, so programming can become
    // available here, though not if the load was incomplete.
    enable_programming();
}

void Frm_5537Bereich::enable_programming() {
    // A unit chosen after a failed load does not help: the frequency fields could still show
    // something other than their words.
    But_Programmieren->setEnabled(m_loadComplete && m_limit.has_value());
}

void Frm_5537Bereich::check_input(v5537::RangeEnd end) {
    if (!m_limit)
        return;
    // The question is passed as a callback, so the check decides whether it has to be asked at
    // all.
    const v5537::InputCheck c =
        check_input_field(end, Txt_WertUE->text(), Txt_WertOE->text(), m_setting, *m_limit,
                          [] { return ask(v5537::input_span_message()); });
    // The setting can move here while m_limit stays as the load or the unit choice left it. The
    // fields thus remain bounded by the same limit, and program has to derive the full scale from
    // m_setting again.
    m_setting = c.setting;
    m_step = c.step;
    show_text(Txt_WertUE, c.startText);
    show_text(Txt_WertOE, c.endText);
    // The box comes after the corrected texts, so the fields already show the result while it is
    // open.
    if (c.rangeBox)
        tell_range(*m_limit);
}

// Works like check_input but keeps nothing in the window: the row's two texts and its default are
// all the check needs.
void Frm_5537Bereich::check_frequency(const FrequencyRow& row, v5537::RangeEnd end) {
    const v5537::FrequencyCheck c =
        check_frequency_field(end, row.start->text(), row.end->text(), row.rowDefault,
                              [] { return ask(v5537::frequency_span_message()); });
    show_text(row.start, c.startText);
    show_text(row.end, c.endText);
    // The upper bound of this one word is named for both ends of both rows.
    if (c.rangeBox)
        tell_range(v5537::word_entry(v5537::kFrequency1Zero).high);
}

// Tests every field without stopping at the first bad one, and runs the usual check on each that
// holds no usable value. The result stays false even if that check put a valid value in, so a
// corrected value is not written in the same attempt. m_limit must be set.
bool Frm_5537Bereich::fields_writable() {
    bool writable = true;
    for (const auto& [field, end] : {std::pair{Txt_WertUE, v5537::RangeEnd::Start},
                                     std::pair{Txt_WertOE, v5537::RangeEnd::End}})
        if (!v5537::input_value(field->text(), *m_limit)) {
            check_input(end);
            writable = false;
        }
    for (const FrequencyRow& row : m_rows)
        for (const auto& [field, end] : {std::pair{row.start, v5537::RangeEnd::Start},
                                         std::pair{row.end, v5537::RangeEnd::End}})
            if (!v5537::frequency_part(field->text())) {
                check_frequency(row, end);
                writable = false;
            }
    return writable;
}

void Frm_5537Bereich::program() {
    // Held until the function returns, questions included, so a second call in that time ends
    // here.
    const auto busy = m_busy.enter();
    if (!busy || !m_loadComplete || !m_limit)
        return;
    // Has to precede the reads below, which dereference the parsed values without testing them.
    if (!fields_writable())
        return;
    const double start = *v5537::input_value(Txt_WertUE->text(), *m_limit);
    const double end = *v5537::input_value(Txt_WertOE->text(), *m_limit);
    // Asked before the run exists, so a refusal leaves the instrument untouched.
    if (v5537::accuracy_warning_due(start, end, m_step) && !ask(v5537::accuracy_message()))
        return;
    // The setting may have followed the fields to the other voltage range.
    const double fullScale = *v5537::full_scale(m_setting);

    ProgramRun run;
    run.unlock();
    // The pause is a step of the run, placed between the unlock and the first write; it returns
    // true because waiting has no failure to report.
    run.step([] {
        wait_ms(v5537::kUnlockPauseMs);
        return true;
    });
    // Both ends are scaled by the full scale of the setting written further down, so the range
    // words and the setting belong together.
    run.write(v5537::kRangeStart, v5537::range_word(start, fullScale));
    run.write(v5537::kRangeEnd, v5537::range_word(end, fullScale));
    run.write(v5537::kFrequency1Zero, *v5537::frequency_part(m_rows[0].start->text()));
    run.write(v5537::kFrequency1Gain, *v5537::frequency_part(m_rows[0].end->text()));
    run.write(v5537::kFrequency2Zero, *v5537::frequency_part(m_rows[1].start->text()));
    run.write(v5537::kFrequency2Gain, *v5537::frequency_part(m_rows[1].end->text()));
    // Writes the setting as the checks left it, which need not be the code that the unit option
    // passed.
    run.write(v5537::kInputSetting, m_setting);
    run.write(v5537::kIdentity, v5537::kTypeCode);
    run.lock();
    // Nothing confirms the run; offline it still says that it reached no
    // instrument.
    run.finish(run_success_text({}));
}

// Escape and the window's close button arrive here in a QDialog; returning without the base call
// keeps the window open.
void Frm_5537Bereich::reject() {
    // A programming run writes from this window until it ends.
    if (m_busy.busy())
        return;
    QDialog::reject();
}
