#include "support/silent_words.h"

#include "support/sim_instrument.h"

#include <QList>

void never_answer(SimInstrument& sim, const QString& command, std::initializer_list<int> words) {
    const QList<int> silent(words);
    sim.onCommand(command, [&sim, silent](const SimFrame&) -> std::optional<SimReply> {
        if (silent.contains(sim.selectedAddress()))
            return SimReply::none();
        return std::nullopt;
    });
}
