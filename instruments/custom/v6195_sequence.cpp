/*
 * Passes the register requests of one button on to the link and remembers in one flag whether one
 * has failed; write, read and pause check it before they touch the link.
 */
#include "instruments/custom/v6195_sequence.h"

#include "common/prompts.h"
#include "instruments/custom/v6195_link.h"

#include <utility>

V6195Sequence::V6195Sequence(V6195Link& link, QString lead)
    : m_link(link), m_lead(std::move(lead)) {}

bool V6195Sequence::write(int reg, quint16 value) {
    if (m_failed)
        return false;
    if (!m_link.write_register(reg, value))
        fail();
    return !m_failed;
}

std::optional<quint16> V6195Sequence::read(int reg) {
    if (m_failed)
        return std::nullopt;
    const std::optional<quint16> value = m_link.read_register(reg);
    if (!value)
        fail();
    return value;
}

bool V6195Sequence::pause(int ms) {
    if (!m_failed)
        m_link.wait_ms(ms);
    return !m_failed;
}

void V6195Sequence::fail() {
    // Set before the box opens, so ok() is already false while the message shows.
    m_failed = true;
    prompts().message(m_lead + QStringLiteral("\n") + m_link.failure_text(),
                      QStringLiteral("Kommunikationsfehler"), PromptIcon::Critical);
}
