#pragma once

#include "common/qt_forward.h"

#include <QString>
#include <QtGlobal>

class BusyFlag;
class StepHighlight;

// A point step of the customer modules' output calibrations: the module is
// opened for changes ("T8") and its output driven with the point's code; then
// the point's box is marked in `steps` for the meter reading, prefilled with
// `prefill` and the cursor at its end. The box stays as it was when the run
// failed, the link works offline (the run ends with the demo text) or
// another run is under way.
void drive_output_point(BusyFlag& busy, const QString& command, qint32 code, QLineEdit* box,
                        const QString& prefill, StepHighlight& steps);
