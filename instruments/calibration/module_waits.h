#pragma once

// The waits of the module calibration windows, on the link's timer and its
// timing (LinkTiming::answer_wait_ms, step_pause_ms, window_pause_percent), so
// tests scale them.
// Window events run meanwhile; user input waits until they end.

// After a capture command: until the module's first byte waits in the input
// (left there for the next transaction) or the answer wait has passed, with
// the hourglass meanwhile. Reports nothing.
void Antwortabwarten();

// The pause after that wait.
void Pause();

// A window's own pause of `ms` milliseconds (its Tmr_Pause), for a module to
// finish what it was told before the window reads the result.
void wait_ms(int ms);
