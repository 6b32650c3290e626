#pragma once

#include <QString>
#include <optional>

// The serial number offered to an instrument that has none yet, in the
// calibration windows that keep the last number used in their settings
// section (decimal text).

// The number after the last one used, where numbers run from `first` to
// `last` (none stored counts as `first`).
struct SerialProposal {
    enum class Outcome {
        Next,       // `number` is free
        Exhausted,  // the last number used is the highest there is
        Unreadable, // the stored text is no number
    };
    Outcome outcome = Outcome::Next;
    int number = 0;
};
SerialProposal propose_serial(const std::optional<QString>& stored, int first, int last);

// The last number used (`first` when none is stored); nothing when the stored
// text is no number.
std::optional<int> last_serial_used(const std::optional<QString>& stored, int first);

// What is stored as the last number used once `number` was given or found:
// never lower than what was stored, so a later proposal cannot repeat a
// number that was handed out already.
int serial_to_store(const std::optional<QString>& stored, int number);

// Tells the proposal as the calibration windows do (German): asks whether the
// instrument is to get the number and returns it after Yes; says why none is
// offered when the numbers are used up (`last` the highest) or the stored
// text is no number, and returns nothing.
std::optional<int> confirm_serial_proposal(const SerialProposal& proposal,
                                           const std::optional<QString>& stored, int last);
