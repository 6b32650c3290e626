#pragma once

#include <QtGlobal>

// The reads of a settings window's load. A read that fails leaves
// g_reply_value as the last successful transaction left it, a value that
// belongs to another word; programming must never write that back. So a
// failed read of a word that programming writes is told once per load, with
// g_last_error_text under g_txt_comm_error, and marks the load incomplete:
// the window then refuses to program for this opening.
class LoadReads {
public:
    // Reads a word and returns g_reply_value; `writtenBack`: programming
    // writes the word, so a failure is told and leaves the load incomplete.
    qint32 read(int address, qint32 demoValue, bool writtenBack = true);
    // Reads a word whose failure the window handles itself; false when it failed.
    bool read_only(int address, qint32 demoValue);

    // Every read of a written word succeeded.
    bool complete() const { return !m_failed; }

    // The box of a failed read: g_last_error_text under g_txt_comm_error.
    static void tell_failure();

private:
    bool m_failed = false;
};
