/*
 * Reads one word through the link and either returns its value or passes the failure to the place
 * the caller chose. The factories of ReadFailure store what their kind needs, and tell() acts on
 * it after a failed read.
 */
#include "link/word_read.h"

#include "common/shared.h"
#include "link/link.h"
#include "link/load_reads.h"

ReadFailure ReadFailure::nowhere() {
    return ReadFailure(Kind::Nowhere);
}

ReadFailure ReadFailure::box(PromptIcon icon) {
    ReadFailure f(Kind::Box);
    f.m_icon = icon;
    return f;
}

ReadFailure ReadFailure::status(std::function<void(const QString&)> show) {
    ReadFailure f(Kind::Status);
    f.m_show = std::move(show);
    return f;
}

// Keeps the address of the load, not a copy, so the LoadReads must outlive this object.
ReadFailure ReadFailure::load(LoadReads& load) {
    ReadFailure f(Kind::Load);
    f.m_load = &load;
    return f;
}

void ReadFailure::tell() const {
    // Looked up when the failure is told, not when the object was made, so the text belongs to the
    // read that just failed.
    const QString& text = shared().link.g_last_error_text;
    switch (m_kind) {
    case Kind::Nowhere:
        break;
    case Kind::Box:
        prompts().message(text, shared().texts.g_txt_comm_error, m_icon);
        break;
    case Kind::Status:
        // An empty function is passed over, since calling it would throw std::bad_function_call.
        if (m_show)
            m_show(text);
        break;
    case Kind::Load:
        m_load->fail();
        break;
    }
}

std::optional<qint32> read_word_value(int address, qint32 demoValue, const ReadFailure& failure,
                                      WordWidth width) {
    Link& l = link();
    const bool ok = width == WordWidth::Bits32 ? l.read_long(address, demoValue)
                                               : l.read_word(address, demoValue);
    if (ok)
        return shared().link.g_reply_value;
    failure.tell();
    return std::nullopt;
}
