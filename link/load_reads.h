#pragma once

#include "common/demo_switch.h"

#include <QtGlobal>

// The reads of a settings window's load. A read that fails leaves
// g_reply_value as the last successful transaction left it, a value that
// belongs to another word; no window may take that for the word it asked for,
// and programming must never write it back. So a failed read of a word that
// programming writes is told once per load, with g_last_error_text under
// g_txt_comm_error, and marks the load incomplete: the window then refuses to
// program for this opening. Demo mode chosen in the link's failure box during
// a load that started online leaves it incomplete too, told the same way: the
// words after the choice show demo values, not the instrument's.
//
// A read of its own goes through read_word_value with ReadFailure::load.
class LoadReads {
public:
    // Reads a word; `writtenBack`: programming writes the word, so a failure
    // is told and leaves the load incomplete. A failed read gives `demoValue`,
    // never the value left from another word.
    qint32 read(int address, qint32 demoValue, bool writtenBack = true);

    // Every read of a written word succeeded, online or as a demo load.
    bool complete() const { return !m_failed && !m_demo.switched(); }

    // Marks the load incomplete; the first failure is told.
    void fail();

private:
    bool m_failed = false;
    DemoSwitchWatch m_demo;
};
