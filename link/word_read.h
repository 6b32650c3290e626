#pragma once

#include "common/prompts.h"

#include <QString>
#include <QtGlobal>
#include <functional>
#include <optional>

class LoadReads;

// Where the failure of a read is told. A failed read leaves g_reply_value as
// an earlier transaction left it, the value of another word: the read path
// hands out the value of its own word or nothing, so no window can take the
// one for the other.
class ReadFailure {
public:
    // Told nowhere: the caller goes on without the value.
    static ReadFailure nowhere();
    // One box: g_last_error_text under g_txt_comm_error.
    static ReadFailure box(PromptIcon icon = PromptIcon::Critical);
    // g_last_error_text in a status line of the window.
    static ReadFailure status(std::function<void(const QString&)> show);
    // The load is incomplete: told once per load (see LoadReads).
    static ReadFailure load(LoadReads& load);

    void tell() const;

private:
    enum class Kind { Nowhere, Box, Status, Load };
    explicit ReadFailure(Kind kind) : m_kind(kind) {}

    Kind m_kind;
    PromptIcon m_icon = PromptIcon::Critical;
    std::function<void(const QString&)> m_show;
    LoadReads* m_load = nullptr;
};

enum class WordWidth {
    Bits16, // "T2"
    Bits32, // "T4"
};

constexpr WordWidth word_width(bool wide) {
    return wide ? WordWidth::Bits32 : WordWidth::Bits16;
}

// Reads a word: its value, or nothing when the read failed, the failure told
// where `failure` says. In demo mode or without a port the value is
// `demoValue` and nothing is sent.
std::optional<qint32> read_word_value(int address, qint32 demoValue, const ReadFailure& failure,
                                      WordWidth width = WordWidth::Bits16);
