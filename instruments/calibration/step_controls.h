#pragma once

// What names one step of a calibration window: its button, the button's
// caption, the box beside it that shows what the step did, and the command
// the button sends. The tables of the windows' steps hold it, so that a
// step's controls are named in one place and the windows only place them.
struct StepControls {
    const char* button;  // "But_0V1"
    const char* caption; // "&1  0V   (0 ... 1V)"
    const char* box;     // "Txt_0V1"
    const char* command; // "A0"
};
