#pragma once

#include <QList>
#include <QtGlobal>

// The calibration steps of the V5537: each capture command makes the
// instrument store its present input as the zero or gain point of one range
// in a word, which the window reads back into the step's box. The zero
// button runs four steps, one per range.
namespace v5537 {

struct CalibrationStep {
    const char* button;
    const char* command;
    qint32 demoValue; // passed to the command and to the read-back
    const char* box;
    int word;
};

// In button order; the rows of one button follow each other.
const QList<CalibrationStep>& calibration_steps();

// The steps of one button, in the order they run.
QList<CalibrationStep> steps_of(const char* button);

// The frequency boxes: the word each writes and the substitute of a bad entry.
struct FrequencyBox {
    const char* box;
    const char* button;
    int word;
    qint32 substitute;
};
const QList<FrequencyBox>& frequency_boxes();

} // namespace v5537
