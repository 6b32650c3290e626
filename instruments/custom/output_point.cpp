/*
 * Drives one output point in a single guarded run and touches its box only once that run has
 * succeeded.
 */
#include "instruments/custom/output_point.h"

#include "common/busy_flag.h"
#include "instruments/calibration/calibration_steps.h"
#include "instruments/calibration/step_highlight.h"
#include "link/program_run.h"

#include <QLineEdit>

void drive_output_point(BusyFlag& busy, const QString& command, qint32 code, QLineEdit* box,
                        const QString& prefill, StepHighlight& steps) {
    const auto entered = busy.enter();
    if (!entered)
        return;
    ProgramRun run;
    run.unlock();
    run.command(command, code);
    if (!finish_step(run))
        return;
    steps.mark(box);
    box->setText(prefill);
    // With the prefill "20." the cursor goes to position 3, ready for the decimals.
    box->setCursorPosition(static_cast<int>(box->text().size()));
}
