#pragma once

#include "common/busy_flag.h"
#include "common/qt_forward.h"
#include "common/texts.h"

#include <QString>
#include <functional>
#include <optional>
#include <utility>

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

// One measured-value poll. While the link works offline the box shows "Demo"
// and nothing is read: a value then would be made of demo values, and the
// firmware word that says whether the instrument answers is one as well.
// When the firmware does not answer (`answers` false) the box shows `tooOld`
// and nothing is sent; otherwise the lamp lights while `read` talks to the
// instrument, and the box shows what it returns (nothing after a failed read,
// never a stale number).
void poll_measured_value(QLineEdit* box, StatusLamp* lamp, bool answers, const TextPair& tooOld,
                         const std::function<QString()>& read);

// A run of a window with a measured-value poll (a programming run, a dialog, a
// configuration exchange): the window's busy flag raised and the polling off
// for the run, both undone however it ends.
//
//     const auto run = PollingRun::enter(m_busy);
//     if (!run)
//         return; // another run of this window is under way
class PollingRun {
public:
    explicit PollingRun(BusyFlag::Scope busy) : m_busy(std::move(busy)) {}

    // The run, or nothing when the window is busy already (the polling then
    // stays as the other run left it).
    [[nodiscard]] static std::optional<PollingRun> enter(BusyFlag& flag) {
        std::optional<BusyFlag::Scope> busy = flag.enter();
        if (!busy)
            return std::nullopt;
        return std::optional<PollingRun>(std::in_place, std::move(*busy));
    }

private:
    BusyFlag::Scope m_busy;
    PollingOff m_polling; // switched on again before the busy flag is lowered
};
