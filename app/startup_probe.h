#pragma once

class QWidget;

// The start-up benchmark's measuring point. When the environment names
// DYRO_STARTUP_PROBE, the first frame painted of `window` ends the program
// after one line on standard output: "shown <peak resident size in kB>".
// Without it nothing is watched.
void watch_startup(QWidget* window);
