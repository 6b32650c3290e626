#pragma once

#include <QString>
#include <initializer_list>

class SimInstrument;

// The instrument leaves `command` unanswered while one of these words is
// selected, as a link that drops those transactions.
void never_answer(SimInstrument& sim, const QString& command, std::initializer_list<int> words);

// The instrument takes the write of `word` ("T1"), then answers no frame
// more, as one whose supply failed in the middle of a run.
void fall_silent_after_write(SimInstrument& sim, int word);
