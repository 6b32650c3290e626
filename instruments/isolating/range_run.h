#pragma once

#include "common/qt_forward.h"
#include "instruments/isolating/linear_conversion.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <functional>

class ProgramRun;

// The texts of a range window's programming run, chosen by language.
struct RangeRunTexts {
    QString rangeSent;
    QString completed;
    QString failed; // also the failure box's title
    QString failedPrompt;
};

// The texts of the standard range windows and the curve editors.
RangeRunTexts range_run_texts();
// The texts of the special range windows, which spell the range-sent and
// done texts without umlauts.
RangeRunTexts special_range_run_texts();
// Every text of these runs that stays in a range window's status field, in
// both languages: the field makes room for them.
QStringList range_status_texts();

// The end of every range programming of a V6203/V7203 (standard and special
// range): the words the range needs, the range word with "T4", the linear
// tables from the shared ends (limited when g_limit_output is set) written
// with read-back, and "T7". Each write is checked: the first failure shows the
// failed text in `status` and the failure box, and nothing after it is
// written (never new tables under an old range word). "T7" ends the change
// whether the run went through or not. A run that went through a flaky line
// reads the words and the range word back before it says done (ProgramRun).
// True when everything went through.
bool program_range(ProgramRun& run, const QList<WordValue>& words, qint32 rangeWord,
                   QLineEdit* status, const RangeRunTexts& texts);

// The same run for a curve that stands in the shared tables as they are (a
// curve editor's): the range word with "T4", the tables with read-back, "T7".
bool program_curve(ProgramRun& run, qint32 rangeWord, QLineEdit* status,
                   const RangeRunTexts& texts);
