#pragma once

#include <QString>
#include <initializer_list>

class SimInstrument;

// The instrument leaves `command` unanswered while one of these words is
// selected, as a link that drops those transactions.
void never_answer(SimInstrument& sim, const QString& command, std::initializer_list<int> words);
