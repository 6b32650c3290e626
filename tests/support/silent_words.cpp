/*
 * Makes the simulated instrument fail in chosen ways by installing command handlers on it. A
 * handler that returns a reply replaces the built-in answer, one that returns an empty reply means
 * silence, and nullopt lets the built-in behaviour run. Installing a handler displaces the earlier
 * one for the same command.
 */
#include "support/silent_words.h"

#include "support/sim_instrument.h"

#include <QList>
#include <atomic>
#include <memory>

void never_answer(SimInstrument& sim, const QString& command, std::initializer_list<int> words) {
    answer_words(sim, command, words, SimReply::none());
}

void answer_words(SimInstrument& sim, const QString& command, std::initializer_list<int> words,
                  const SimReply& reply) {
    // The list's own array ends with the call, so the handler keeps a copy.
    const QList<int> chosen(words);
    sim.onCommand(command, [&sim, chosen, reply](const SimFrame&) -> std::optional<SimReply> {
        if (chosen.contains(sim.selectedAddress()))
            return reply;
        return std::nullopt;
    });
}

SimReply garbled_data(qint32 value) {
    // A first digit '0' (0x30) becomes '1' (0x31): the byte sum moves by one while the checksum
    // stays.
    SimReply reply = SimReply::data(value);
    // "!T2" and the first value digit: one bit of that digit flips.
    reply.bytes[3] = static_cast<char>(reply.bytes[3] ^ 0x01);
    return reply;
}

void fall_silent_after_write(SimInstrument& sim, int word) {
    // One flag for the seven handlers, kept alive by them after this function returns.
    const auto silent = std::make_shared<std::atomic<bool>>(false);
    for (const char* command : {"T0", "T1", "T2", "T3", "T4", "T7", "T8"}) {
        const QString name = QString::fromLatin1(command);
        sim.onCommand(name, [&sim, silent, name, word](const SimFrame&) -> std::optional<SimReply> {
            if (*silent)
                return SimReply::none();
            // The write itself is still taken and acknowledged.
            if (name == QLatin1String("T1") && sim.selectedAddress() == word)
                *silent = true;
            return std::nullopt;
        });
    }
}

QList<FailedRead> failed_reads(qint32 value) {
    return {{"missing", SimReply::none(), QStringLiteral("Fehler Timeout Kommunikation")},
            {"garbled", garbled_data(value), QStringLiteral("Fehler Daten Kommunikation korrupt")}};
}
