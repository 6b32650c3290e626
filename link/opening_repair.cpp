/*
 * Reads a word, repairs it and writes it back; a failure or demo switch latches m_failed in
 * stop(), so later calls end at once.
 */
#include "link/opening_repair.h"

#include "link/link.h"

std::optional<qint32> OpeningRepair::stop() {
    m_failed = true;
    return std::nullopt;
}

std::optional<qint32> OpeningRepair::word(int address, qint32 demoValue, const Repair& repair,
                                          const ReadFailure& failure) {
    if (m_failed || m_demo.switched())
        return stop();
    const std::optional<qint32> read = read_word_value(address, demoValue, failure);
    if (!read || m_demo.switched())
        return stop();
    const std::optional<qint32> repaired = repair(*read);
    // No repair needed counts as success: the value read stands, unwritten.
    if (!repaired)
        return read;
    if (!link().write_word(address, *repaired) || m_demo.switched())
        return stop();
    return repaired;
}
