#pragma once

#include "common/shared.h"

// Whether demo mode came on since this watch was made. The link offers demo
// mode in its failure box and then lets every transaction succeed without
// sending, so a run that started online and sees the switch did not reach the
// instrument with its remaining steps: it must end as failed, never report
// its values as programmed or read. A run started in demo mode is a demo run
// and never sees a switch.
class DemoSwitchWatch {
public:
    DemoSwitchWatch() : m_startedOnline(!shared().link.g_demo_mode) {}

    bool switched() const { return m_startedOnline && shared().link.g_demo_mode; }

private:
    bool m_startedOnline;
};
