#pragma once

#include "common/demo_switch.h"
#include "common/wait_cursor.h"
#include "link/run_end.h"

#include <QList>
#include <QString>
#include <QtGlobal>
#include <functional>
#include <optional>
#include <vector>

// The commands that open programming (with the family's write-unlock word) and
// close it (with 0).
inline const QString kUnlockCommand = QStringLiteral("T8");
inline const QString kLockCommand = QStringLiteral("T7");

// One programming run of a window: its steps run one after another and the
// run stops at the first step that fails. The failure is shown once, with
// g_last_error_text under the communication-error title, and every later step
// does nothing; so a window that asks finish() shows its "... programmiert"
// box only when every step succeeded. In demo mode or without a port the
// link's steps succeed without sending: such a run ends with the demo text
// (run_end.h) in place of its success text. A run that started online and in
// which the user chose demo mode in the link's failure box has failed: its
// remaining steps would only pretend to reach the instrument, so none is
// taken and the one box says the values were not programmed (a read run: not
// read). The failure of a run that had sent a word write also says that the
// instrument may already hold part of the new values, demo mode chosen or
// not: a later run's read-back may find them there.
//
// A run in which the link sent any frame again (Link::repeats()) went
// through a flaky line, where a reply may have been taken for another
// request; so before it closes the change (lock()) and before it ends
// (finish()) it reads back every word it wrote with write(), write_long()
// or wrote() since the last such check, each as it was last written (16-bit
// words in their 16 bits, 32-bit ones whole). A word that reads back
// otherwise is written again, and then every word is read back once more
// (a write sent again may land elsewhere on such a line), up to kWritePasses
// writes of a word in all, as write_verified() does; a word that still
// differs fails the run with the failure box naming every such word. On a clean line (no frame
// sent again) nothing more is sent. Words that write_verified() or a table
// transfer have read back already are not read again. Offline nothing is
// sent, so nothing is read back: the run ends with the demo text; demo mode
// chosen during the read-back fails the run as in any step.
//
//     ProgramRun run;
//     run.unlock();
//     run.write(5, value);
//     run.write_verified(1, flags);
//     run.lock();
//     run.finish(shared().texts.g_txt_values_programmed);
//
// The hourglass shows from the start of the run until its boxes.
class ProgramRun {
public:
    // Writes of one word, the run's first included, before a word that keeps
    // reading back otherwise fails the run.
    static constexpr int kWritePasses = 3;

    explicit ProgramRun(RunKind kind = RunKind::Write, bool hourglass = true);
    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;

    // Each step returns whether the run still stands after it.
    bool command(const QString& command, qint32 value, qint32 demoValue = 0);
    bool unlock(); // "T8" with the write-unlock word
    bool lock();   // the read-back (see above) when due, then "T7" with 0
    bool write(int address, qint32 value);
    bool write_verified(int address, qint32 value);
    bool write_long(int address, qint32 value);
    // A word that a step of the window's own wrote (with `wide`: all 32
    // bits): read back with the run's own writes when they are, and written
    // again by `writeAgain` (by default as write() or write_long() do).
    void wrote(int address, qint32 value, bool wide = false, std::function<bool()> writeAgain = {});
    // Reads leave their value in g_reply_value (and the 32-bit parts).
    bool read(int address, qint32 demoValue);
    bool read_long(int address, qint32 demoValue);
    // A step of the window's own; `failure` is shown when it fails without a
    // link error of its own.
    bool step(const std::function<bool()>& action, const QString& failure = {});
    // A step whose failure the window tells in a box of its own: `text` under
    // `title` with the error icon, in place of the link's error text (a failed
    // transaction has told its cause in the link's own box already).
    bool step_own_box(const std::function<bool()>& action, const QString& text,
                      const QString& title);

    bool ok() const { return !m_failed; }

    // Ends the run, after the read-back when due: on success shows
    // `successText` under `successTitle` (when given; tell_run_success, so the
    // demo text while the link works offline) and returns true; after a
    // failure shows nothing more and returns false.
    bool finish(const QString& successText = {}, const QString& successTitle = {});

    // The text shown for a failed step that left no link error.
    static QString transfer_failed_text();
    static QString not_taken_text(int address);
    // The words that did not take the values written, by number.
    static QString not_taken_text(const QList<int>& addresses);
    // Added to the failure of a run that had sent a word write: the words
    // written before it stay in the instrument.
    static QString partly_written_text();

private:
    struct Box {
        QString text;
        QString title;
    };
    bool run(const std::function<bool()>& action, const QString& failure,
             const std::optional<Box>& own = std::nullopt);
    // Ends the run with its one failure box: `own`, else the failed step's
    // error (`stepFailed`; `fallback` when the link left none), with the
    // demo text where demo mode was chosen and the partly-written sentence
    // after a word write.
    void fail(const QString& fallback, const std::optional<Box>& own, bool stepFailed);
    void drop_hourglass();

    // A word the run wrote and has not read back.
    struct Written {
        int address;
        qint32 value;
        bool wide;
        std::function<bool()> writeAgain; // empty: write_word or write_long
    };
    // Reads back what was written since the last check when the run went
    // through a flaky line; false when the run failed.
    bool check_written();
    // Reads back `words`, writing again those that differ; the words that
    // still differ go into `differing`. False when a read or write failed or
    // the link went offline otherwise than by demo mode chosen (which the
    // step fails by itself).
    bool read_back(const std::vector<Written>& words, QList<int>& differing);

    RunKind m_kind;
    bool m_failed = false;
    int m_wordWritesAtStart;
    int m_repeatsAtStart;
    std::vector<Written> m_unchecked;
    DemoSwitchWatch m_demo;
    std::optional<WaitCursor> m_hourglass;
};
