#pragma once

#include "support/sim_instrument.h"

#include <QList>
#include <QString>
#include <initializer_list>

// The instrument leaves `command` unanswered while one of these words is
// selected, as a link that drops those transactions.
void never_answer(SimInstrument& sim, const QString& command, std::initializer_list<int> words);

// The instrument answers `command` with `reply` while one of these words is
// selected (a missing, garbled or refusing answer to those reads).
void answer_words(SimInstrument& sim, const QString& command, std::initializer_list<int> words,
                  const SimReply& reply);

// A data reply of `value` whose frame arrives with one digit changed, so its
// checksum fails.
SimReply garbled_data(qint32 value);

// The two ways a read fails on the line, each with the error text the link
// then leaves: no reply at all, and a reply of `value` that arrives garbled.
struct FailedRead {
    const char* what;
    SimReply reply;
    QString error;
};
QList<FailedRead> failed_reads(qint32 value);

// The instrument takes the write of `word` ("T1"), then answers no frame
// more, as one whose supply failed in the middle of a run.
void fall_silent_after_write(SimInstrument& sim, int word);
