#pragma once

#include "instruments/calibration/calibration_steps.h"

#include <QList>
#include <QtGlobal>
#include <initializer_list>

// The input calibration steps of the display instruments' factory
// calibrations. Every generation names them, captions them, sends their
// commands and stores them in the same words; a window says which steps it
// has, in its order, and the values that stand for its instrument offline.
enum class InputCapture {
    Zero1V,
    Zero10V,
    Zero20mA,
    TemperatureMinimum,
    Full1V,
    Full10V,
    Full20mA,
    TemperatureMaximum,
};

// One step of a window: which it is and its demo values.
struct InputCaptureDemo {
    InputCapture step;
    qint32 atOpening;
    qint32 afterStep;
};

QList<CaptureStep> input_capture_steps(std::initializer_list<InputCaptureDemo> steps);
