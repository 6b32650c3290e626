#pragma once

#include "common/demo_switch.h"

#include <QtGlobal>
#include <optional>

// The reads of a settings window. A read that fails leaves g_reply_value as
// the last successful transaction left it, a value that belongs to another
// word; no window may take that for the word it asked for, and programming
// must never write it back. So a failed read of a word that programming
// writes is told once per load, with g_last_error_text under
// g_txt_comm_error, and marks the load incomplete: the window then refuses to
// program for this opening. Demo mode chosen in the link's failure box during
// a load that started online leaves it incomplete too, told the same way: the
// words after the choice show demo values, not the instrument's.
class LoadReads {
public:
    // Reads a word and returns g_reply_value; `writtenBack`: programming
    // writes the word, so a failure is told and leaves the load incomplete.
    qint32 read(int address, qint32 demoValue, bool writtenBack = true);

    // Every read of a written word succeeded, online or as a demo load.
    bool complete() const { return !m_failed && !m_demo.switched(); }

    // The value of a word, or nothing when the read failed; `tellFailure`
    // shows the failure's box.
    static std::optional<qint32> read_value(int address, qint32 demoValue, bool tellFailure);

    // The box of a failed read: g_last_error_text under g_txt_comm_error.
    static void tell_failure();

private:
    bool m_failed = false;
    DemoSwitchWatch m_demo;
};
