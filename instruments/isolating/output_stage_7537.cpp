/*
 * Leads the user through the output calibration of the V7537, whose points come in pairs: the even
 * index is the low point, the odd one the full point. start_step drives the output to a point and
 * notes it in m_step, take_reading accepts a measured value for that point only, and after the
 * second reading write_pair computes and sends the two codes of the pair. The highlight moves
 * along to show what comes next, and the busy flag shared with the window keeps two steps from
 * running at once.
 */
#include "instruments/isolating/output_stage_7537.h"
#include "instruments/calibration/refusal.h"

#include "common/busy_flag.h"
#include "common/controls.h"
#include "common/entry_field.h"
#include "common/entry_rules.h"
#include "common/link_mode.h"
#include "common/wait_cursor.h"
#include "instruments/calibration/calibration_steps.h"
#include "instruments/calibration/calibration_values.h"
#include "instruments/calibration/output_row.h"
#include "instruments/isolating/calibration_7537.h"
#include "link/program_run.h"
#include "link/word_read.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// The 1 V step marks its own button, not its box.
constexpr int kMarksItsButton = 1;

const OutputPoint7537& point_of(int i) {
    return kOutputPoints7537[static_cast<size_t>(i)];
}

void show_code(QLineEdit* box, int word, qint32 demo) {
    // When the read gives no value, the box is left as it is.
    if (const std::optional<qint32> v = read_word_value(word, demo, shown_in(box)))
        show_normal(box, read_back_text(word_text(*v, WordRead::Unsigned)));
}

} // namespace

OutputStage7537::OutputStage7537(Controls* ui, BusyFlag& busy) : m_busy(busy) {
    QList<QWidget*> steps;
    for (int i = 0; i < kPoints; ++i) {
        const QString tail = QString::fromLatin1(point_of(i).step);
        m_labels[i] = ui->label(QStringLiteral("Lbl_") + tail, kOutputLabels7537[i]);
        m_buttons[i] = ui->button(QStringLiteral("But_") + tail,
                                  QString::fromUtf8(kOutputCaptions7537[i]), output_step_tip(i));
        m_boxes[i] = ui->field(QStringLiteral("Txt_") + tail);
        // The button is the context object, so the connection ends with the button and not with
        // this stage. The stage has to stay alive at the same address as long as a button can be
        // clicked.
        QObject::connect(m_buttons[i], &QPushButton::clicked, m_buttons[i],
                         [this, i] { start_step(i); });
        EntryField::watch(m_boxes[i], [this, i] { take_reading(i); });
        steps << m_buttons[i] << m_boxes[i];
    }
    m_highlight = std::make_unique<StepHighlight>(steps);
}

void OutputStage7537::show_stored_codes() {
    // The outer loop runs over the words, so they are read in rising order, however the points are
    // sorted in the table.
    for (int word = 10; word <= 15; ++word)
        for (int i = 0; i < kPoints; ++i)
            if (point_of(i).word == word)
                show_code(m_boxes[i], word, point_of(i).demoAtOpening);
}

void OutputStage7537::start_step(int point) {
    const auto busy = m_busy.enter();
    if (!busy)
        return;
    const OutputPoint7537& p = point_of(point);
    // A reading is only taken from an output that was driven to the point.
    ProgramRun run;
    run.command(QString::fromLatin1(p.command), p.nominal);
    if (!finish_step(run))
        return;
    // An old text is cleared and the step noted only after the output was driven; after a failed
    // run the previous step still stands.
    m_boxes[point]->clear();
    m_step = point;
    if (point == kMarksItsButton) {
        m_highlight->mark(m_buttons[point]);
        m_boxes[point]->setFocus();
    } else {
        m_highlight->mark(m_boxes[point]);
    }
}

void OutputStage7537::take_reading(int point) {
    QLineEdit* box = m_boxes[point];
    // An empty m_step equals no point, so nothing is taken before the first step or after a pair
    // has been written.
    if (m_step != point || box->text().isEmpty())
        return;
    const auto busy = m_busy.enter();
    if (!busy)
        return;
    const NumberCheck check = check_number_field(box, output_reading_rule(point_of(point)));
    // A text that is no number shows the substitute, never computed with; the
    // step stays.
    if (check.outcome == NumberCheck::Outcome::NotANumber)
        return;
    m_readings[static_cast<size_t>(point)] = check.value;
    // An odd point completes its pair: point 3 writes pair 1, made of points 2 and 3. When that
    // fails, step and highlight stay and the reading can be entered again.
    if (point % 2 == 1 && !write_pair(point / 2))
        return;
    if (point + 1 < kPoints)
        m_highlight->mark(m_buttons[point + 1]);
    else
        m_highlight->reset();
}

bool OutputStage7537::write_pair(int pair) {
    const int zero = 2 * pair;
    const int full = zero + 1;
    const OutputCorrection codes = pair_codes_7537(pair, m_readings[static_cast<size_t>(zero)],
                                                   m_readings[static_cast<size_t>(full)]);
    if (codes.outcome != OutputCorrection::Outcome::Codes) {
        tell_refusal(correction_refusal(codes.outcome, calibration_texts::kWrongEntryTitle));
        return false;
    }
    const WaitCursor hourglass;
    ProgramRun run(RunKind::Write, false);
    run.command(QString::fromLatin1(point_of(zero).command), codes.lowCode);
    run.command(QString::fromLatin1(point_of(full).command), codes.highCode);
    if (!finish_step(run))
        return false;
    // Must come before the codes are shown: with the step still set, a code put into the box could
    // be taken for a reading.
    m_step.reset();
    for (const int i : {zero, full})
        show_code(m_boxes[i], point_of(i).word, point_of(i).demoAfterCodes);
    return true;
}
