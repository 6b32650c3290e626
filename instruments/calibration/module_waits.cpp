/*
 * Waits on the link's own timer, with durations taken from its timing settings.
 */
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

void wait_ms(int ms) {
    // Multiplied in 64 bits before dividing: 1500 ms at 10 percent gives 150 ms.
    const qint64 scaled = static_cast<qint64>(ms) * link().timing().window_pause_percent / 100;
    link().delay(static_cast<int>(scaled));
}
