// The calibration steps of Frm_6459_Initialisieren: the output at 4 and
// 20 mA, the input and temperature captures, the measurements and the PWM.

#include "common/config.h"
#include "common/controls.h"
#include "common/link_mode.h"
#include "common/shared.h"
#include "common/wait_cursor.h"
#include "instruments/calibration/calibration_steps.h"
#include "instruments/calibration/module_entry.h"
#include "instruments/calibration/module_waits.h"
#include "instruments/calibration/output_points.h"
#include "instruments/calibration/refusal.h"
#include "instruments/calibration/step_highlight.h"
#include "instruments/custom/frm_6459_initialisieren.h"
#include "instruments/custom/output_point.h"
#include "instruments/custom/output_tolerance.h"
#include "link/link.h"
#include "link/program_run.h"
#include "link/word_read.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Wide enough for a reading, a captured value or "Sende AA".
QLineEdit* wide(QLineEdit* b) {
    // The width comes from the field's own font, so the minimum follows a font change; the 12
    // extra pixels leave space around the text. It is only a lower limit, and the layout may
    // stretch the field further.
    b->setMinimumWidth(b->fontMetrics().horizontalAdvance(QStringLiteral("Sende AA00")) + 12);
    return b;
}

// Read-only blocks typing but not setText(), so the steps can still write their results here. They
// find the field again through box() by the same name, so the name in the step table has to match.
QLineEdit* result_box(Controls* ui, const char* name) {
    QLineEdit* b = wide(ui->field(QString::fromUtf8(name)));
    b->setReadOnly(true);
    return b;
}

} // namespace

QLayout* Frm_6459_Initialisieren::build_calibration() {
    auto* grid = new QGridLayout;
    int row = 0;
    // Has to come first: the widening, the placing, the connections and the guided list below all
    // use the widgets of m_output.
    m_output.create(*ui);
    wide(m_output.Txt_20mA);
    wide(m_output.Txt_4mA);
    // The row counter is handed in and comes back as the next free row. If it came back as 3, the
    // Messen button would take row 3 and the first capture step row 4.
    row = m_output.place_rows(grid, row);
    grid->addWidget(m_output.But_Messen, row++, 0, 1, 2);
    connect(m_output.But_20mA, &QPushButton::clicked, this, [this] { drive(true); });
    connect(m_output.But_4mA, &QPushButton::clicked, this, [this] { drive(false); });
    connect(m_output.But_Messen, &QPushButton::clicked, this,
            &Frm_6459_Initialisieren::measure_output);

    // Collects the buttons in working order: those of the output first, then one per capture step
    // in table order.
    QList<QWidget*> guided = m_output.guided();
    for (const v6459::CaptureStep& step : v6459::capture_steps()) {
        QPushButton* b = ui->button(QString::fromUtf8(step.button), step.caption);
        grid->addWidget(b, row, 0);
        grid->addWidget(result_box(ui, step.box), row++, 1);
        // The lambda keeps a reference to the table entry, not a copy, so the table behind
        // capture_steps() must live as long as the window.
        connect(b, &QPushButton::clicked, this, [this, &step] { capture(step); });
        guided << b;
    }
    // Built only after the loop because it takes the finished list. drive(), measure_output(),
    // capture() and watch_readings() dereference m_steps, so none of them may run before this
    // point.
    m_steps = new StepHighlight(guided);

    QPushButton* pwm = ui->button(QStringLiteral("But_DAC"), "Set PWM");
    Txt_PWM = wide(ui->field(QStringLiteral("Txt_PWM")));
    connect(pwm, &QPushButton::clicked, this, &Frm_6459_Initialisieren::set_pwm);
    grid->addWidget(pwm, row, 0);
    grid->addWidget(Txt_PWM, row++, 1);

    QPushButton* warm = ui->button(QStringLiteral("But_Init"), "Init (Warmstart)");
    QPushButton* tool = ui->button(QStringLiteral("But_EEPROM_Manu"), "EEPROM Manupulation");
    connect(warm, &QPushButton::clicked, this, &Frm_6459_Initialisieren::warm_start);
    connect(tool, &QPushButton::clicked, this, &Frm_6459_Initialisieren::eeprom_tool);

    auto* frame = ui->frame(QStringLiteral("Fra_Kalibration"), "Kalibration");
    frame->setLayout(grid);
    auto* column = new QVBoxLayout;
    // The stretch between frame and buttons takes the spare height, which keeps warm start and the
    // EEPROM tool at the bottom, apart from the calibration steps.
    column->addWidget(frame);
    column->addStretch();
    column->addWidget(warm);
    column->addWidget(tool);
    return column;
}

QLayout* Frm_6459_Initialisieren::build_measurements() {
    auto* frame = ui->frame(QStringLiteral("Fra_Messen"), "Messungen");
    auto* grid = new QGridLayout(frame);
    int row = 0;
    for (const v6459::Measurement& m : v6459::measurements()) {
        QPushButton* b = ui->button(QString::fromUtf8(m.button), m.caption);
        grid->addWidget(b, row, 0);
        grid->addWidget(result_box(ui, m.box), row++, 1);
        // As with the capture steps, the entry is held by reference and must outlive the window.
        connect(b, &QPushButton::clicked, this, [this, &m] { measurement(m); });
    }
    QPushButton* clear = ui->button(QStringLiteral("But_ClearMeasure"), "Clear ADC Values");
    connect(clear, &QPushButton::clicked, this, &Frm_6459_Initialisieren::clear_measurements);
    grid->addWidget(clear, row, 0, 1, 2);
    auto* column = new QVBoxLayout;
    column->addWidget(frame);
    return column;
}

// Needs build_calibration() to have run, since it uses both the step highlight and the But_Emin
// button.
void Frm_6459_Initialisieren::watch_readings() {
    m_output.watch(*m_steps, button("But_Emin"));
}

// Command, nominal value, field and text are each picked by the same flag and must stay a matching
// set: true gives A3 with the high nominal and Txt_20mA, false gives A2 with the low one and
// Txt_4mA. The busy flag is passed on, not entered here.
void Frm_6459_Initialisieren::drive(bool twenty) {
    drive_output_point(m_busy, twenty ? QStringLiteral("A3") : QStringLiteral("A2"),
                       twenty ? v6459::kNominal.high : v6459::kNominal.low,
                       twenty ? m_output.Txt_20mA : m_output.Txt_4mA,
                       twenty ? QStringLiteral("19.") : QStringLiteral("4."), *m_steps);
}

void Frm_6459_Initialisieren::measure_output() {
    // The guard is held until the function returns, which keeps other guarded buttons out for the
    // whole step. A click that finds the flag taken ends here without a message.
    const auto busy = m_busy.enter();
    if (!busy)
        return;
    // Must precede the calculation: value_or(0) below would quietly compute with 0 for an absent
    // reading.
    if (!m_output.readings_are_numbers())
        return;
    const v6459::OutputStore store =
        v6459::output_store(m_output.reading4.value_or(0), m_output.reading20.value_or(0));
    // Codes out of range are never sent as their 16-bit wrap, and not even
    // "A5" goes then.
    if (output_tolerance::tell_refused(store.outcome))
        return;
    ProgramRun run;
    // Only this outcome carries codes to send. An outcome that is neither refused nor Codes skips
    // A2 and A3 and sends A5 alone.
    if (store.outcome == v6459::OutputStore::Outcome::Codes) {
        run.command(QStringLiteral("A2"), store.code4);
        run.command(QStringLiteral("A3"), store.code20);
    }
    run.command(QStringLiteral("A5"), 0);
    if (!finish_step(run))
        return;
    // Reached only after a successful run; after a refusal or a failed run the highlight stays
    // where it was.
    m_steps->mark(m_output.But_20mA);
}

void Frm_6459_Initialisieren::capture(const v6459::CaptureStep& step) {
    const auto busy = m_busy.enter();
    if (!busy)
        return;
    QLineEdit* result = box(step.box);
    bool ok = true;
    {
        // The inner block ends the hourglass before the highlight moves on; it covers sending,
        // pause and read-back.
        const WaitCursor hourglass;
        Link& l = link();
        // The && stops at the first failure: if the unlock does not go out, the step's command is
        // not sent either.
        const bool sent = l.send_command(kUnlockCommand, Config::write_unlock_word(), 0) &&
                          l.send_command(QString::fromLatin1(step.command), 0, 0);
        result->setText(sent ? QString::fromUtf8(step.sent) : kStepFailed);
        // The word is read all the same: it shows what the module holds.
        wait_ms(step.pauseMs);
        const std::optional<qint32> value = read_word_value(step.word, 33, ReadFailure::nowhere());
        result->setText(value ? read_back_text(v6459::captured_text(*value)) : kStepFailed);
        // Both halves count. If sending failed but the read worked, the box ends up showing the
        // value the module holds, yet ok is false and the highlight does not advance.
        ok = sent && value;
    }
    // Offline nothing was captured: the step does not go on.
    if (ok && step.next && !link_offline())
        m_steps->mark(button(step.next));
}

void Frm_6459_Initialisieren::measurement(const v6459::Measurement& m) {
    const auto busy = m_busy.enter();
    if (!busy)
        return;
    QLineEdit* result = box(m.box);
    // Blanks the previous result so that it cannot be taken for the new one during the wait.
    result->setText(QStringLiteral(" "));
    // A measurement that did not start leaves the word with an older one.
    if (!link().send_command(QStringLiteral("T7"), m.value, 0)) {
        result->setText(kStepFailed);
        return;
    }
    // The word is read only after this fixed second, and only when T7 went out.
    wait_ms(1000);
    const std::optional<qint32> value =
        read_word_value(v6459::words::kMeasurement, 15, ReadFailure::nowhere());
    result->setText(value ? read_back_text(QString::number(*value)) : kStepFailed);
}

// Touches the display only; nothing is sent to the module. The names are listed by hand, so a
// further entry in measurements() needs its box added here too.
void Frm_6459_Initialisieren::clear_measurements() {
    for (const char* name : {"Txt_Messsignal1", "Txt_Messsignal2"})
        box(name)->setText(QStringLiteral(" "));
}

void Frm_6459_Initialisieren::set_pwm() {
    const auto busy = m_busy.enter();
    if (!busy)
        return;
    // The entry is checked before anything is sent, and the same upper limit goes into the refusal
    // text, so check and message agree.
    const std::optional<qint32> value =
        output_tolerance::pwm_value(Txt_PWM->text(), v6459::kPwmHigh);
    if (!value) {
        tell_refusal(output_tolerance::refused_pwm(v6459::kPwmHigh));
        return;
    }
    ProgramRun run(RunKind::Write, false);
    // The unlock is queued ahead of A9, as capture() also sends its unlock before the command. The
    // highlight is left alone, because the PWM button is not added to the guided list.
    run.unlock();
    run.command(QStringLiteral("A9"), *value);
    run.finish();
}
