/*
 * Runs a two-point output correction from button clicks and box entries, and supplies the number
 * rules and focus helpers it needs. A drive sends a set point and opens its box; leaving that box
 * or pressing Enter takes the reading, and the high reading, given a low one, leads to the codes.
 * The pending flags let an entry be checked once, and the low reading is kept between the steps.
 * Enabling and disabling the controls enforces the order of the steps, so a change there changes
 * which step can follow.
 */
#include "instruments/calibration/output_row.h"
#include "instruments/calibration/refusal.h"

#include "common/busy_flag.h"
#include "common/entry_field.h"
#include "common/prompts.h"
#include "instruments/calibration/calibration_steps.h"
#include "link/program_run.h"

#include <QLineEdit>
#include <QPalette>
#include <QPushButton>

NumberRule calibration_rule(double low, double high, double fallback, const QString& invalidText) {
    using namespace calibration_texts;
    NumberRule r;
    r.low = low;
    r.high = high;
    r.fallback = fallback;
    r.decimals = 4;
    r.invalidText = invalidText;
    r.invalidTitle = kWrongEntryTitle;
    r.invalidIcon = PromptIcon::Critical;
    r.belowText = kTooLow;
    r.aboveText = kTooHigh;
    r.adjustTitle = kAdjustTitle;
    return r;
}

NumberRule current_reading_rule(double high, double fallback) {
    return calibration_rule(
        0, high, fallback,
        QStringLiteral("Es sind nur Werte zwischen 0.00 und %1 möglich!").arg(high, 0, 'f', 2));
}

// A reading of 21.3 is taken as typed, although the message names 20.00 as the end.
NumberRule overrange_reading_rule(double fallback) {
    return calibration_rule(0, 25, fallback,
                            QStringLiteral("Es sind nur Werte zwischen 0.00 und 20.00 möglich!"));
}

void open_for_reading(QLineEdit* box) {
    box->setPalette(QPalette());
    box->clear();
    box->setEnabled(true);
}

void switch_off(QWidget* control) {
    // The focus is given up first, while the control is still enabled, so that Qt has none to pass
    // on to the next control when it is disabled.
    if (control->hasFocus())
        control->clearFocus();
    control->setEnabled(false);
}

OutputRow::OutputRow(QPushButton* lowButton, QLineEdit* lowBox, QPushButton* highButton,
                     QLineEdit* highBox, Spec spec, BusyFlag& busy, QObject* parent)
    : QObject(parent), m_lowButton(lowButton), m_lowBox(lowBox), m_highButton(highButton),
      m_highBox(highBox), m_spec(std::move(spec)), m_busy(busy) {
    m_lowBox->setEnabled(false);
    m_highBox->setEnabled(false);
    m_highButton->setEnabled(m_spec.highAnytime);
    connect(m_lowButton, &QPushButton::clicked, this, &OutputRow::drive_low);
    connect(m_highButton, &QPushButton::clicked, this, &OutputRow::drive_high);
    // textEdited comes from typing only, not from setText() or clear(), so a substitute the
    // program writes does not count as a new entry.
    connect(m_lowBox, &QLineEdit::textEdited, this, [this] { m_lowPending = true; });
    connect(m_highBox, &QLineEdit::textEdited, this, [this] { m_highPending = true; });
    EntryField* low = EntryField::watch(m_lowBox, [this] {
        if (m_lowPending)
            take_low();
    });
    EntryField* high = EntryField::watch(m_highBox, [this] {
        if (m_highPending)
            take_high();
    });
    if (m_spec.enterDrivesHigh) {
        low->on_enter([this] {
            // m_low is empty here when the entry was no number, because drive_low() emptied it;
            // the high point is then not driven.
            if (m_low)
                drive_high();
        });
        // Taking the reading may have enabled the button again under highAnytime; Enter leaves it
        // off.
        high->on_enter([this] { switch_off(m_highButton); });
    }
}

bool OutputRow::drive(const QString& command, qint32 setPoint) {
    ProgramRun run;
    run.unlock();
    run.command(command, setPoint);
    return finish_step(run);
}

void OutputRow::drive_low() {
    const auto busy = m_busy.enter();
    // On a busy window or a failed drive the row stays exactly as it was, with its earlier low
    // reading.
    if (!busy || !drive(m_spec.lowCommand, m_spec.setPoints().low))
        return;
    // The old reading goes before the new one is typed, so a refused entry cannot leave a stale
    // value for send_codes().
    m_low.reset();
    switch_off(m_lowButton);
    if (!m_spec.highAnytime)
        switch_off(m_highButton);
    switch_off(m_highBox);
    open_for_reading(m_lowBox);
    // Opening the box by program emits no textEdited, so the flag is raised by hand; leaving the
    // box empty is then checked too.
    m_lowPending = true;
    m_lowBox->setFocus();
}

void OutputRow::take_low() {
    // Lowered before the check, so that a focus change during its message or in switch_off() below
    // does not check the same entry again.
    m_lowPending = false;
    const NumberCheck c = check_number_field(m_lowBox, m_spec.lowRule);
    if (c.outcome == NumberCheck::Outcome::NotANumber) {
        // The substitute stands in the box until the reading is typed.
        m_lowBox->setEnabled(true);
        return;
    }
    // Every outcome but NotANumber counts as a reading, with the value the check returned.
    m_low = c.value;
    switch_off(m_lowBox);
    switch_off(m_lowButton);
    m_highButton->setEnabled(true);
    m_highButton->setFocus();
}

void OutputRow::drive_high() {
    const auto busy = m_busy.enter();
    if (!busy || !drive(m_spec.highCommand, m_spec.setPoints().high))
        return;
    switch_off(m_lowButton);
    switch_off(m_highButton);
    switch_off(m_lowBox);
    open_for_reading(m_highBox);
    m_highPending = true;
    m_highBox->setFocus();
}

void OutputRow::take_high() {
    m_highPending = false;
    // The low button comes back even when the high entry is refused, so the user can start the row
    // again.
    m_lowButton->setEnabled(true);
    m_highButton->setEnabled(m_spec.highAnytime);
    const NumberCheck c = check_number_field(m_highBox, m_spec.highRule);
    if (c.outcome == NumberCheck::Outcome::NotANumber) {
        m_highBox->setEnabled(true);
        return;
    }
    switch_off(m_highBox);
    // The low reading is not used up: under highAnytime a further high reading is computed with
    // the same one until the low point is driven again.
    if (m_low)
        send_codes(c.value);
}

// Called only from take_high() with a low reading present, which the dereference of m_low relies
// on.
void OutputRow::send_codes(double high) {
    const auto busy = m_busy.enter();
    if (!busy)
        return;
    // The set points are the codes that were driven, the readings what the meter showed for them,
    // and the targets the currents wanted.
    const OutputCorrection codes =
        output_correction(m_spec.setPoints(), *m_low, high, m_spec.lowTarget, m_spec.highTarget);
    if (codes.outcome != OutputCorrection::Outcome::Codes) {
        tell_refusal(correction_refusal(codes.outcome, m_spec.highRule.invalidTitle));
        return;
    }
    ProgramRun run;
    run.command(m_spec.lowCommand, codes.lowCode);
    run.command(m_spec.highCommand, codes.highCode);
    // The window moves on only after both codes went out in a run that finish_step() accepted.
    if (finish_step(run) && m_next)
        m_next();
}
