#pragma once

#include "support/sim_instrument.h"

#include <QString>
#include <utility>

// How the simulated instrument answers the commands of the isolating
// amplifiers that it does not know by itself (tests and dyro_sim).

// The V6203/V7203 take their range word with "T4" and four digits, where the
// simulator otherwise reads 32 bits: the hook stores the word as word 1.
inline void accept_range_word(SimInstrument& sim) {
    sim.onCommand(QStringLiteral("T4"), [&sim](const SimFrame& f) -> std::optional<SimReply> {
        if (f.digits != 4)
            return std::nullopt;
        sim.setWord(1, f.value);
        return SimReply::ack();
    });
}

// The serial number command of the isolating amplifiers: "T3" with four
// digits stores the number as word 0.
inline void give_serial_on_t3(SimInstrument& sim) {
    sim.onCommand(QStringLiteral("T3"), [&sim](const SimFrame& f) -> std::optional<SimReply> {
        if (f.digits != 4)
            return std::nullopt;
        sim.setWord(0, f.value);
        return SimReply::ack();
    });
}

// The output calibration commands "B0" to "B6": each stores its code in its
// word (10 to 15) and answers with a data frame before the acknowledgement.
inline void keep_output_codes(SimInstrument& sim) {
    const std::pair<const char*, int> codes[] = {{"B0", 10}, {"B1", 11}, {"B2", 12},
                                                 {"B4", 13}, {"B5", 14}, {"B6", 15}};
    for (const auto& [command, word] : codes)
        sim.onCommand(QString::fromLatin1(command),
                      [&sim, word](const SimFrame& f) -> std::optional<SimReply> {
                          sim.setWord(word, f.value);
                          return SimReply::data(f.value, f.command.toLatin1());
                      });
}

// The input captures "A0" to "A9": each stores a test value in its word (2 to
// 9, 21, 22), 16000 + the word, as the converter would measure it.
inline qint32 captured_value(int word) {
    return 16000 + word;
}
inline void store_captures(SimInstrument& sim) {
    const std::pair<const char*, int> captures[] = {{"A0", 2},  {"A1", 3}, {"A2", 4}, {"A3", 5},
                                                    {"A4", 21}, {"A5", 6}, {"A6", 7}, {"A7", 8},
                                                    {"A8", 9},  {"A9", 22}};
    for (const auto& [command, word] : captures)
        sim.onCommand(QString::fromLatin1(command),
                      [&sim, word](const SimFrame&) -> std::optional<SimReply> {
                          sim.setWord(word, captured_value(word));
                          return SimReply::ack();
                      });
}
