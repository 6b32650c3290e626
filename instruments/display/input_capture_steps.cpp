/*
 * Turns a window's list of step ids and demo values into complete capture steps, taking the
 * controls and the word from one fixed table and keeping the window's order.
 */
#include "instruments/display/input_capture_steps.h"

namespace {

struct InputCaptureName {
    StepControls controls;
    int word;
};

// In the order of InputCapture.
const InputCaptureName kInputCaptureNames[] = {
    {{"But_0V1", "&1  0V   (0 ... 1V)", "Txt_0V1", "A0"}, 2},
    {{"But_0V10", "&2  0V   (0 ... 10V)", "Txt_0V10", "A1"}, 3},
    {{"But_0mA20", "&3  0mA  (0 ... 20mA)", "Txt_0mA20", "A3"}, 5},
    {{"But_0C300", "&7 Temperatur min.", "Txt_0C300", "A2"}, 4},
    {{"But_1V1", "&4  1V  (0 ... 1V)", "Txt_1V1", "A5"}, 6},
    {{"But_10V10", "&5  10V  (0 ... 10V)", "Txt_10V10", "A6"}, 7},
    {{"But_20mA20", "&6  20mA  (0 ... 20mA)", "Txt_20mA20", "A8"}, 9},
    {{"But_1C300", "&8 Temperatur max.", "Txt_1C300", "A7"}, 8},
};

} // namespace

QList<CaptureStep> input_capture_steps(std::initializer_list<InputCaptureDemo> steps) {
    QList<CaptureStep> list;
    for (const InputCaptureDemo& s : steps) {
        // The enumerator is the index into the table, so both must keep the same order: Full1V is
        // 4 and finds "But_1V1" with word 6.
        const InputCaptureName& name = kInputCaptureNames[static_cast<int>(s.step)];
        list << CaptureStep{name.controls, name.word, s.atOpening, s.afterStep};
    }
    return list;
}
