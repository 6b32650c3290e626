/*
 * Works out the next free serial number from the stored text, asks the user about it and says what
 * to store afterwards. The stored text passes through one parser, which keeps three cases apart:
 * nothing stored, a number, and text that is no number. propose_serial() turns that into an
 * outcome, confirm_serial_proposal() turns the outcome into a prompt, and serial_to_store() is for
 * the number finally given or found. Nothing here reads or writes the settings itself.
 */
#include "instruments/calibration/serial_proposal.h"

#include "common/prompts.h"

#include <algorithm>

namespace {

std::optional<int> stored_number(const std::optional<QString>& stored, int first) {
    if (!stored)
        return first;
    bool ok = false;
    const int n = stored->trimmed().toInt(&ok);
    if (!ok)
        return std::nullopt;
    return n;
}

} // namespace

std::optional<int> last_serial_used(const std::optional<QString>& stored, int first) {
    return stored_number(stored, first);
}

// With `first` 1 and `last` 500, nothing stored gives 2, "41" gives 42, "500" gives Exhausted and
// "41a" gives Unreadable. In the last two cases the number is 0 and must not be used.
SerialProposal propose_serial(const std::optional<QString>& stored, int first, int last) {
    const std::optional<int> used = stored_number(stored, first);
    if (!used)
        return {SerialProposal::Outcome::Unreadable, 0};
    // A stored number below the first serial number would offer one that
    // reads as "no serial number" at the next opening.
    const int next = std::max(*used, first) + 1;
    if (next > last)
        return {SerialProposal::Outcome::Exhausted, 0};
    return {SerialProposal::Outcome::Next, next};
}

// Stored "120" with number 95 stays 120, with number 121 it becomes 121. Missing or unreadable
// text cannot be compared, so the number simply replaces it.
int serial_to_store(const std::optional<QString>& stored, int number) {
    const std::optional<int> used = stored ? stored_number(stored, number) : std::nullopt;
    return used ? std::max(*used, number) : number;
}

std::optional<int> confirm_serial_proposal(const SerialProposal& proposal,
                                           const std::optional<QString>& stored, int last) {
    const QString title = QStringLiteral("Seriennummer");
    switch (proposal.outcome) {
    case SerialProposal::Outcome::Next: {
        const PromptAnswer answer = prompts().message(
            QStringLiteral("Das Gerät hat noch keine Seriennummer. Soll es die Seriennummer %1 "
                           "erhalten?")
                .arg(proposal.number),
            title, PromptIcon::Question, PromptButtons::YesNo);
        if (answer == PromptAnswer::Yes)
            return proposal.number;
        // Any answer but Yes ends at the empty return below, just as the two refusals do.
        break;
    }
    case SerialProposal::Outcome::Exhausted:
        prompts().message(QStringLiteral("Das Gerät hat noch keine Seriennummer, und es ist "
                                         "keine mehr frei: zuletzt vergeben wurde %1, die höchste "
                                         "ist %2. Es wird keine Seriennummer geschrieben.")
                              .arg(stored.value_or(QString()).trimmed())
                              .arg(last),
                          title, PromptIcon::Exclamation);
        break;
    case SerialProposal::Outcome::Unreadable:
        prompts().message(QStringLiteral("Das Gerät hat noch keine Seriennummer, und die zuletzt "
                                         "vergebene (\"%1\") ist keine Zahl. Es wird keine "
                                         "Seriennummer geschrieben.")
                              .arg(stored.value_or(QString())),
                          title, PromptIcon::Exclamation);
        break;
    }
    return std::nullopt;
}
