#include "link/load_reads.h"

#include "common/prompts.h"
#include "common/shared.h"
#include "link/link.h"

qint32 LoadReads::read(int address, qint32 demoValue, bool writtenBack) {
    const bool read = link().read_word(address, demoValue);
    if (((!read && writtenBack) || m_demo.switched()) && !m_failed) {
        m_failed = true;
        tell_failure();
    }
    return shared().link.g_reply_value;
}

std::optional<qint32> LoadReads::read_value(int address, qint32 demoValue, bool tellFailure) {
    if (link().read_word(address, demoValue))
        return shared().link.g_reply_value;
    if (tellFailure)
        LoadReads::tell_failure();
    return std::nullopt;
}

void LoadReads::tell_failure() {
    prompts().message(shared().link.g_last_error_text, shared().texts.g_txt_comm_error,
                      PromptIcon::None);
}
