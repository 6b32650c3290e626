#pragma once

#include "common/demo_switch.h"
#include "link/word_read.h"

#include <QtGlobal>
#include <functional>
#include <optional>

// "Read, bound or repair, write back" at a window's opening: words that an
// erased or foreign instrument may hold outside their range are read, and
// what the word's repair makes of the value is written back. Like a
// ProgramRun it stops at the first failure: after an unanswered read or
// write, no later word is read or written, so no word is written from an
// answer that never came. Demo mode chosen in the link's failure box stops it
// the same way. Reads of the opening that repair nothing go on.
//
//     OpeningRepair repair;
//     repair.word(kOutputMin, 400, [](qint32 v) { return bounded_output_min(v); });
//     repair.word(kFilter, 4, keep_valid_filter);
class OpeningRepair {
public:
    // The value to write back, or nothing when the word stands as it is.
    using Repair = std::function<std::optional<qint32>(qint32 value)>;

    // Reads the word and writes back its repaired value. The value the word
    // holds now, or nothing when this or an earlier word failed (a failed
    // read is told where `failure` says).
    std::optional<qint32> word(int address, qint32 demoValue, const Repair& repair,
                               const ReadFailure& failure = ReadFailure::nowhere());

    bool ok() const { return !m_failed; }

private:
    std::optional<qint32> stop();

    bool m_failed = false;
    DemoSwitchWatch m_demo;
};
