#include "instruments/calibration/module_waits.h"

#include "common/wait_cursor.h"
#include "link/link.h"

void Antwortabwarten() {
    const WaitCursor hourglass;
    link().wait_for_input(link().timing().answer_wait_ms);
}

void Pause() {
    link().delay(link().timing().step_pause_ms);
}
