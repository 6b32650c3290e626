/*
 * Shows the V5537's stored calibration values, runs the zero and gain captures and writes the
 * frequency words together with the reset of the linear range. build() makes the result boxes from
 * the step table, then the grids and buttons that refer to them by name; load() fills the boxes
 * and decides whether the writing buttons work. A capture goes straight from its button to
 * run_steps(), which sends a command, waits and reads the word back. Frequency entries pass
 * through check_frequency() into m_frequencies, and the writing methods take their numbers from
 * there, not from the text. m_busy keeps steps, runs and closing from overlapping.
 */
#include "instruments/transducer/frm_5537initialisieren.h"
#include "instruments/calibration/calibration_steps.h"

#include "common/control_type.h"
#include "common/controls.h"
#include "common/demo_switch.h"
#include "common/entry_checks.h"
#include "common/entry_field.h"
#include "common/link_mode.h"
#include "common/numbers.h"
#include "common/prompts.h"
#include "common/wait_cursor.h"
#include "instruments/calibration/module_waits.h"
#include "instruments/transducer/v5537_range_rules.h"
#include "instruments/transducer/v5537_words.h"
#include "link/link.h"
#include "link/load_reads.h"
#include "link/program_run.h"
#include "link/word_read.h"

#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr qint32 kLoadDemo = 11;

// The instrument's time to store a captured value before it is read.
constexpr int kCapturePauseMs = 700;

// "T8", then the instrument's time to take it.
void unlock_settled(ProgramRun& run) {
    // The pause is handed to the run as a step of its own, behind the unlock and ahead of the
    // writes the callers add. It has no failure to report, so it returns true.
    run.unlock();
    run.step([] {
        wait_ms(v5537::kUnlockPauseMs);
        return true;
    });
}

} // namespace

Frm_5537Initialisieren::Frm_5537Initialisieren(QWidget* owner)
    : CalibrationWindow(owner, QStringLiteral("Frm_5537Initialisieren"),
                        QStringLiteral("V5537 Initialisieren")) {
    // Nothing in this class calls build() or load() directly: they are overrides for the base
    // class. Inside the base constructor a virtual call would not reach them yet, so assembly
    // starts from this constructor's body.
    assemble({.offsetTwips = 600, .sizeTwips = {}});
}

// A name that is not in m_boxes gives a null pointer, and the callers use the result unchecked.
// Names passed here must therefore be box names from calibration_steps().
QLineEdit* Frm_5537Initialisieren::box(const char* name) const {
    return m_boxes.value(QString::fromUtf8(name));
}

void Frm_5537Initialisieren::build() {
    // The result boxes come first because build_input_grid() takes them out of m_boxes. The key is
    // the widget's object name while box() searches with the name from the table, so the two have
    // to agree.
    for (const v5537::CalibrationStep& s : v5537::calibration_steps()) {
        QLineEdit* b = ui->field(QString::fromUtf8(s.box));
        b->setReadOnly(true);
        m_boxes.insert(b->objectName(), b);
    }
    QGridLayout* input = build_input_grid();
    auto* line = ui->make<QFrame>(QStringLiteral("Line1"));
    line->setFrameShape(QFrame::HLine);
    QGridLayout* output = build_output_grid();
    QHBoxLayout* ends = build_end_buttons();

    for (const char* b : {"But_Zero", "But_Zero300C", "But_Gain20mA", "But_Gain1V", "But_Gain10V",
                          "But_Gain300C", "But_Gain100C"}) {
        // The buttons are found by object name, so the grids that create them must be built before
        // this loop. Each slot keeps its own copy of the step list, which outlives the local one.
        const QList<v5537::CalibrationStep> steps = v5537::steps_of(b);
        connect(findChild<QPushButton*>(QString::fromUtf8(b)), &QPushButton::clicked, this,
                [this, steps] { run_steps(steps); });
    }

    // The first step has the focus, not a result box.
    findChild<QPushButton*>(QStringLiteral("But_Zero"))->setFocus();

    QVBoxLayout* layout = ui->layout();
    layout->addLayout(input);
    layout->addWidget(line);
    layout->addLayout(output);
    layout->addLayout(ends);
}

QLabel* Frm_5537Initialisieren::text_label(const char* name, const char* text) {
    return ui->label(QString::fromUtf8(name), QString::fromUtf8(text));
}

// Captions and label texts are decoded as UTF-8 because some of them contain "°".
QPushButton* Frm_5537Initialisieren::named_button(const char* name, const char* caption) {
    return ui->button(QString::fromUtf8(name), QString::fromUtf8(caption));
}

// The zero and gain captures of the input ranges.
QGridLayout* Frm_5537Initialisieren::build_input_grid() {
    auto* input = new QGridLayout;
    input->addWidget(as_heading(text_label("Lbl_Input", "Input:")), 0, 0, 1, 5);
    input->addWidget(text_label("Lbl_S1Off", "Schalter Nr.1 = OFF"), 1, 0);
    const char* zeroLabels[][2] = {{"Lbl_0_20mA", "0 ... 20mA"},
                                   {"Lbl_0_1V", "0 ... 1V"},
                                   {"Lbl_0_10V", "0 ... 10V"},
                                   {"Lbl_0_100C", "0 ... 100°C"}};
    const char* zeroBoxes[] = {"Txt_0_20mA", "Txt_0_1V", "Txt_0_10V", "Txt_0_100C"};
    // Column 0 holds the switch position and the button, so range i stands in column i + 1: its
    // label in row 1, its result box in row 2.
    for (int i = 0; i < 4; ++i) {
        input->addWidget(text_label(zeroLabels[i][0], zeroLabels[i][1]), 1, i + 1);
        input->addWidget(box(zeroBoxes[i]), 2, i + 1);
    }
    input->addWidget(named_button("But_Zero", "Nullabgleich  (0mA / 0V / 0°C)"), 2, 0);
    input->addWidget(text_label("Lbl_S1On", "Schalter Nr.1 = ON"), 3, 0);
    input->addWidget(text_label("Lbl_0_300C", "0 ... 300°C"), 3, 1);
    input->addWidget(named_button("But_Zero300C", "Nullabgleich (0°C)"), 4, 0);
    input->addWidget(box("Txt_0_300C"), 4, 1);

    // The gain rows, and beside them what to apply for each.
    const struct {
        const char* above;
        const char* aboveText;
        const char* button;
        const char* caption;
        const char* box;
        const char* reference;
    } gains[] = {
        {nullptr, nullptr, "But_Gain20mA", "Gain 20mA", "Txt_G_20mA", "20mA"},
        {nullptr, nullptr, "But_Gain1V", "Gain 1V", "Txt_G_1V", "1V"},
        {nullptr, nullptr, "But_Gain10V", "Gain 10V", "Txt_G_10V", "10V"},
        {"Lbl_S1OnGain", "Schalter Nr.1 = ON", "But_Gain300C", "Gain 300°C", "Txt_G_300C", "300°C"},
        {"Lbl_S1OffGain", "Schalter Nr.1 = OFF", "But_Gain100C", "Gain 100°C", "Txt_G_100C",
         "100°C"}};
    // The frame lies behind the reference column, so each value stands on
    // its row; its title sits on the row above the first gain.
    QGroupBox* reference = ui->frame(QStringLiteral("Fra_Einstellwert"), "Einstellwert");
    // row counts grid rows, shown only the reference labels. The first three gains take rows 5 to
    // 7; the 300°C heading takes row 8 and its gain row 9, the 100°C heading row 10 and its gain
    // row 11. row ends at 12, while shown has run from 0 to 4.
    int row = 5;
    int shown = 0;
    QList<QLabel*> values;
    for (const auto& g : gains) {
        if (g.above)
            input->addWidget(text_label(g.above, g.aboveText), row++, 0);
        input->addWidget(named_button(g.button, g.caption), row, 0);
        input->addWidget(box(g.box), row, 1);
        QLabel* value = ui->label(Controls::element(QStringLiteral("Lbl_Einstellwert"), shown++),
                                  QString::fromUtf8(g.reference));
        input->addWidget(value, row++, 2, Qt::AlignCenter);
        values << value;
    }
    // The frame starts one row above the first gain, in row 4, and spans 12 - 4 = 8 rows, down to
    // the last gain in row 11.
    input->addWidget(reference, 4, 2, row - 4, 1);
    for (QLabel* value : values)
        value->raise();
    return input;
}

// The four frequency-output words, each with its writing button.
QGridLayout* Frm_5537Initialisieren::build_output_grid() {
    auto* output = new QGridLayout;
    output->addWidget(as_heading(text_label("Lbl_Output", "Output:")), 0, 0, 1, 3);
    const struct {
        const char* bracket;
        const char* bracketText;
        const char* zeroCaption;
        const char* gainCaption;
        const char* gainUnit;
    } outputs[] = {
        {"Lbl_S5Off", "Wenn Schalter 5 = OFF", "Zero F-Out_1", "Gain F-Out_1 (max 8kHz)", "2kHz"},
        {"Lbl_S5On", "Wenn Schalter 5 = ON", "Zero F-Out_2", "Gain F-Out_2 (max 8kHz)", "1kHz"}};
    const QList<v5537::FrequencyBox>& frequencies = v5537::frequency_boxes();
    int row = 1;
    for (int r = 0; r < 2; ++r) {
        output->addWidget(text_label(outputs[r].bracket, outputs[r].bracketText), row++, 0, 1, 3);
        for (int k = 0; k < 2; ++k) {
            // Position in frequency_boxes(): r = 1 and k = 0 give 2, the zero word of the second
            // output. Boxes are appended in this same order, so one index fits the table,
            // m_frequencyBoxes and m_frequencies.
            const int index = 2 * r + k;
            const v5537::FrequencyBox& f = frequencies[index];
            QPushButton* writer =
                named_button(f.button, k == 0 ? outputs[r].zeroCaption : outputs[r].gainCaption);
            QLineEdit* field = ui->field(QString::fromUtf8(f.box));
            field->setMaxLength(EntryField::kMaxLength);
            m_frequencyBoxes << field;
            m_writers << writer;
            output->addWidget(writer, row, 0);
            output->addWidget(field, row, 1);
            output->addWidget(
                ui->label(QString::fromUtf8(f.box) + QStringLiteral("_Einheit"),
                          k == 0 ? QStringLiteral("0Hz") : QString::fromUtf8(outputs[r].gainUnit)),
                row++, 2);
            connect(writer, &QPushButton::clicked, this, [this, index] { write_frequency(index); });
            // Every change is checked, typed or set by the window: a text that
            // is no part within 0 to 8000 gives way to the substitute at once.
            connect(field, &QLineEdit::textChanged, this, [this, index] {
                // The check may set the text of the same box, which raises textChanged again while
                // this slot is still running; hence the call through run_nested.
                EntryField::run_nested([this, index] { check_frequency(index); });
            });
        }
    }
    output->setColumnStretch(3, 1);
    return output;
}

QHBoxLayout* Frm_5537Initialisieren::build_end_buttons() {
    QPushButton* But_beenden = named_button("But_beenden", "&Beenden und Programmieren");
    QPushButton* But_program = named_button("But_program", "Programmieren");
    // These two write the frequency words as well, so load() switches them together with the four
    // single-word buttons.
    m_writers << But_beenden << But_program;
    connect(But_beenden, &QPushButton::clicked, this, [this] { program(true); });
    connect(But_program, &QPushButton::clicked, this, [this] { program(false); });
    auto* ends = new QHBoxLayout;
    ends->addStretch();
    ends->addWidget(But_beenden);
    ends->addWidget(But_program);
    return ends;
}

void Frm_5537Initialisieren::load() {
    const WaitCursor hourglass;
    LoadReads reads;
    // The stored calibration points, within the converter's range.
    for (const int word : {v5537::kZero20mA, v5537::kGain20mA, v5537::kZero1V, v5537::kZero10V,
                           v5537::kGain1V, v5537::kGain10V, v5537::kGain300C, v5537::kZero300C,
                           v5537::kGain100C, v5537::kZero100C}) {
        // The step table says which box shows a word. Each of the ten words listed above has a row
        // there, so shown is set once the search ends.
        QLineEdit* shown = nullptr;
        for (const v5537::CalibrationStep& s : v5537::calibration_steps())
            if (s.word == word)
                shown = box(s.box);
        const std::optional<qint32> value =
            read_word_value(word, kLoadDemo, ReadFailure::load(reads));
        // A failed read marks only its own box; the remaining words are still read.
        if (!value) {
            shown->setText(kStepFailed);
            continue;
        }
        EntryValue v = static_cast<double>(*value);
        shown->setText(read_back_text(QString::number(clamp_value(v, 0, 4096, -1, 4096))));
    }
    // The frequency words; an erased one gets its check's substitute.
    const QList<v5537::FrequencyBox>& frequencies = v5537::frequency_boxes();
    // Reads the gain word of each output before its zero word. The index ties value, box and table
    // row together, so the reading order does not affect where a value lands.
    for (const int index : {1, 0, 3, 2}) {
        const std::optional<qint32> value =
            read_word_value(frequencies[index].word, kLoadDemo, ReadFailure::load(reads));
        if (!value)
            continue;
        m_frequencyBoxes[index]->setText(QString::number(v5537::loaded_frequency(*value)));
        // Stored here as well as by the check, because QLineEdit raises no textChanged when the
        // new text equals the old one. The text is read back from the box, since the check may
        // have replaced it.
        m_frequencies[index] = v5537::frequency_part(m_frequencyBoxes[index]->text())
                                   .value_or(frequencies[index].substitute);
    }
    // Without every frequency word the window would write values it never read.
    m_loadComplete = reads.complete();
    // The same LoadReads went through both loops, calibration words and frequency words alike. The
    // capture buttons are not in m_writers, so this loop leaves them as they are.
    for (QPushButton* writer : m_writers)
        writer->setEnabled(m_loadComplete);
}

// Keeps m_frequencies writable at every change. An entry of 9000 in the first box is no valid
// part, so the box gets the substitute 0, the nested check stores 0, and only then does the
// message appear.
void Frm_5537Initialisieren::check_frequency(int index) {
    QLineEdit* field = m_frequencyBoxes[index];
    if (const std::optional<qint32> part = v5537::frequency_part(field->text())) {
        m_frequencies[index] = *part;
        return;
    }
    // Setting the substitute checks the box again, which stores it.
    field->setText(v5537::frequency_text(v5537::frequency_boxes()[index].substitute));
    // By now the box and m_frequencies hold the substitute, so the number rejected is no longer
    // pending while the message is open. The limit named comes from the kFrequency1Zero entry,
    // whichever box was checked.
    prompts().message(v5537::range_message(v5537::word_entry(v5537::kFrequency1Zero).high),
                      v5537::range_message_title(), PromptIcon::Critical);
}

void Frm_5537Initialisieren::run_steps(const QList<v5537::CalibrationStep>& steps) {
    // Held until the method returns: another click meanwhile ends at the check below, and reject()
    // keeps the window open.
    const auto busy = m_busy.enter();
    if (!busy)
        return;
    const WaitCursor hourglass;
    // Created before the first command, so a switch to demo mode during any of the steps is
    // noticed.
    const DemoSwitchWatch demo;
    open_changes();
    // A failure ends the whole list. For But_Zero the commands are A0, A2, A4 and A6; if A2 fails,
    // Txt_0_1V says so, A4 and A6 are not sent and their boxes keep their text.
    for (const v5537::CalibrationStep& s : steps) {
        QLineEdit* shown = box(s.box);
        const QString command = QString::fromUtf8(s.command);
        // A capture the instrument did not take, or took only in demo mode
        // chosen meanwhile, is no value: the box says so and the step ends.
        if (!link().send_command(command, 0, s.demoValue) || demo.switched()) {
            shown->setText(kStepFailed);
            return;
        }
        // Stands in the box during the pause, then gives way to the value read back or to the
        // failure text.
        shown->setText(QStringLiteral("Sende ") + command);
        wait_ms(kCapturePauseMs);
        const std::optional<qint32> value =
            read_word_value(s.word, s.demoValue, ReadFailure::nowhere());
        if (!value || demo.switched()) {
            shown->setText(kStepFailed);
            return;
        }
        shown->setText(read_back_text(QString::number(*value)));
    }
}

void Frm_5537Initialisieren::write_frequency(int index) {
    const auto busy = m_busy.enter();
    if (!busy || !m_loadComplete)
        return;
    ProgramRun run;
    unlock_settled(run);
    // Writes the last accepted number for this box, which check_frequency() or load() stored.
    run.write(v5537::frequency_boxes()[index].word, m_frequencies[index]);
    run.finish();
}

// Writes everything in one run: unlock and pause, the four frequency words, the identity, the
// range limits, then the lock.
void Frm_5537Initialisieren::program(bool thenClose) {
    const auto busy = m_busy.enter();
    if (!busy || !m_loadComplete)
        return;
    ProgramRun run;
    unlock_settled(run);
    for (int i = 0; i < 4; ++i)
        run.write(v5537::frequency_boxes()[i].word, m_frequencies[i]);
    // The linear range back to the whole input; the input setting stays.
    run.write(v5537::kIdentity, v5537::kTypeCode);
    // The start gets the lowest value its word entry allows and the end the highest, which opens
    // the range fully.
    run.write(v5537::kRangeStart, v5537::word_entry(v5537::kRangeStart).low);
    run.write(v5537::kRangeEnd, v5537::word_entry(v5537::kRangeEnd).high);
    run.lock();
    // A run that did not succeed leaves the window open, even for the closing button. Closing goes
    // through accept(), because reject() refuses while busy is held.
    if (run.finish() && thenClose)
        accept();
}

// Escape and the title bar's close button both arrive here in a QDialog, so this one check covers
// them; the request is dropped, not postponed.
void Frm_5537Initialisieren::reject() {
    // A step or a run writes into this window until it ends.
    if (m_busy.busy())
        return;
    QDialog::reject();
}
