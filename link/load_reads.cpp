/*
 * Hands out the words of a window's load, demo value in place of a failed read, and lets only the
 * first failure show its message.
 */
#include "link/load_reads.h"

#include "common/prompts.h"
#include "common/shared.h"
#include "link/word_read.h"

qint32 LoadReads::read(int address, qint32 demoValue, bool writtenBack) {
    const std::optional<qint32> value = read_word_value(
        address, demoValue, writtenBack ? ReadFailure::load(*this) : ReadFailure::nowhere());
    // Tested for words not written back too.
    if (m_demo.switched())
        fail();
    return value.value_or(demoValue);
}

void LoadReads::fail() {
    if (m_failed)
        return;
    m_failed = true;
    prompts().message(shared().link.g_last_error_text, shared().texts.g_txt_comm_error,
                      PromptIcon::None);
}
