#pragma once

#include "common/qt_forward.h"

// The start-up benchmark's measuring point. When the environment names
// DYRO_STARTUP_PROBE, the first frame painted of `window` ends the program
// after one line on standard output: "shown <peak resident size in kB>",
// followed by "<step>=<ms>" for every step noted with startup_step(), in
// milliseconds since the process was started (DYRO_STARTUP_T0: the starter's
// CLOCK_MONOTONIC in nanoseconds; without it since the first step noted).
// Without DYRO_STARTUP_PROBE nothing is watched or noted.
void watch_startup(QWidget* window);

// Notes that start-up has got as far as `step` (a name without spaces).
void startup_step(const char* step);
