#include "link/load_reads.h"

#include "common/prompts.h"
#include "common/shared.h"
#include "link/link.h"

qint32 LoadReads::read(int address, qint32 demoValue, bool writtenBack) {
    if (!link().read_word(address, demoValue) && writtenBack && !m_failed) {
        m_failed = true;
        tell_failure();
    }
    return shared().link.g_reply_value;
}

bool LoadReads::read_only(int address, qint32 demoValue) {
    return link().read_word(address, demoValue);
}

void LoadReads::tell_failure() {
    prompts().message(shared().link.g_last_error_text, shared().texts.g_txt_comm_error,
                      PromptIcon::None);
}
