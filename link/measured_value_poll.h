#pragma once

#include "common/texts.h"

#include <QString>
#include <functional>

class QLineEdit;
class StatusLamp;

// Keeps the measured-value polling of the windows whose PollTimer follows
// g_poll_enabled off for a scope (a dialog, a configuration exchange) and
// switches it on again however the scope ends.
class PollingOff {
public:
    PollingOff();
    ~PollingOff();
    PollingOff(const PollingOff&) = delete;
    PollingOff& operator=(const PollingOff&) = delete;
};

// One measured-value poll. When the firmware does not answer (`answers`
// false) the box shows `tooOld` and nothing is sent; otherwise the lamp
// lights while `read` talks to the instrument, and the box shows what it
// returns (nothing after a failed read, never a stale number).
void poll_measured_value(QLineEdit* box, StatusLamp* lamp, bool answers, const TextPair& tooOld,
                         const std::function<QString()>& read);
