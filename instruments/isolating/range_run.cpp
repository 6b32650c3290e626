/*
 * Writes a range or a curve to the instrument and reports the progress in a status field. Both
 * entry points go through program_tables, which sends the words, the range word, the tables and
 * "T7" in that order and lets a ProgramRun keep track of success. They differ in where the tables
 * come from: program_range builds them from the shared ends during the run, while program_curve
 * sends the shared tables as they stand. The texts are picked by language before the run and
 * handed in.
 */
#include "instruments/isolating/range_run.h"

#include "common/linear_tables.h"
#include "common/shared.h"
#include "common/status_line.h"
#include "common/texts.h"
#include "instruments/isolating/range_model.h"
#include "link/link.h"
#include "link/program_run.h"
#include "link/run_end.h"
#include "link/table_transfer.h"

#include <QLineEdit>

namespace {

const TextPair kRangeSent{"Bereich übertragen", "Transmit"};
const TextPair kCompleted{"Übertragung abgeschlossen!", "Transmission completed!"};
const TextPair kTransferFailed{"Uebertragung fehlgeschlagen", "Transmission incomplete"};
const TextPair kFailedPrompt{
    "Uebertragung fehlgeschlagen, drücken Sie den Knopf 'Programmieren' erneut",
    "Transmission incomplete, press button 'program' again"};
const TextPair kSpecialRangeSent{"Bereich uebertragen", "Transmit"};
const TextPair kSpecialCompleted{"Uebertragung abgeschlossen!", "Transmission completed!"};

} // namespace

RangeRunTexts range_run_texts() {
    return {lang(kRangeSent), lang(kCompleted), lang(kTransferFailed), lang(kFailedPrompt)};
}

// Only the two success texts differ; the failure texts are those of the standard windows.
RangeRunTexts special_range_run_texts() {
    RangeRunTexts t = range_run_texts();
    t.rangeSent = lang(kSpecialRangeSent);
    t.completed = lang(kSpecialCompleted);
    return t;
}

QStringList range_status_texts() {
    QStringList texts;
    // kFailedPrompt is left out because it goes to the failure box, not to the status field.
    for (const TextPair& t :
         {kRangeSent, kCompleted, kTransferFailed, kSpecialRangeSent, kSpecialCompleted})
        texts << t.de << t.en;
    return texts;
}

namespace {

// The word that "T4" with four digits writes: the range word.
constexpr int kRangeWordAddress = 1;

// Words, range word, tables (made by `prepare` once the range word is in),
// "T7": each step checked, the first failure ending the run. The words and
// the range word are read back at the run's end when it went through a flaky
// line; the tables read back every point as they go.
bool program_tables(ProgramRun& run, const QList<WordValue>& words, qint32 rangeWord,
                    QLineEdit* status, const RangeRunTexts& texts,
                    const std::function<void()>& prepare) {
    // Puts the failed text into the status field within the step itself, before step_own_box gets
    // the result.
    const auto failing = [&](bool ok) {
        if (!ok)
            show_line(status, texts.failed);
        return ok;
    };
    const auto checked = [&](const std::function<bool()>& step) {
        return run.step_own_box([&] { return failing(step()); }, texts.failedPrompt, texts.failed);
    };

    for (const WordValue& w : words) {
        if (!checked([&] { return link().write_word(w.address, w.value); }))
            break;
        // Reached only after a write that succeeded, so the run notes no word that was refused.
        run.wrote(w.address, w.value);
    }
    const auto sendRangeWord = [rangeWord] {
        return link().send_command(QStringLiteral("T4"), rangeWord, 0);
    };
    if (run.ok() && checked(sendRangeWord)) {
        // The range word went out as a command, not through write_word, so it is noted under the
        // address where it lands, together with the step that sent it.
        run.wrote(kRangeWordAddress, rangeWord, false, sendRangeWord);
        show_line(status, texts.rangeSent);
    }

    bool transferred = false;
    // The tables are built only once the words and the range word are through. If one of those
    // failed, the shared tables keep their earlier contents.
    if (run.ok()) {
        if (prepare)
            prepare();
        const TableState& t = shared().tables;
        CurveTransfer how;
        // The callback reads the shared tables through a reference and shows the input and output
        // value of the point it is called for.
        how.progress = [&](int i) {
            show_line(status, QStringLiteral("E:") + list_print(t.g_table_in[i]) +
                                  QStringLiteral(" A:") + list_print(t.g_table_out[i]));
        };
        transferred = checked([&] { return write_curve_table(how).ok(); });
    }
    // The end check comes before "T7", and its result decides the status text. When a step has
    // failed, neither branch below applies, as that step has already shown the failed text.
    const bool done = run.finish();
    if (done)
        show_line(status, run_success_text(texts.completed));
    else if (transferred)
        show_line(status, texts.failed); // the read-back at the end found otherwise
    link().send_command(QStringLiteral("T7"), 0, 0);
    return done;
}

} // namespace

bool program_range(ProgramRun& run, const QList<WordValue>& words, qint32 rangeWord,
                   QLineEdit* status, const RangeRunTexts& texts) {
    // The ends are read when the tables are built, so the caller must have set them in the shared
    // state before the run. Limiting has to come second because it takes points 0 and 32 of the
    // tables just built.
    return program_tables(run, words, rangeWord, status, texts, [] {
        const IsolatingState& r = shared().isolating;
        build_linear_tables(r.g_in_start, r.g_in_end, r.g_out_start, r.g_out_end, r.g_in_full,
                            r.g_out_full);
        if (shared().instrument.g_limit_output)
            limit_tables();
    });
}

bool program_curve(ProgramRun& run, qint32 rangeWord, QLineEdit* status,
                   const RangeRunTexts& texts) {
    // The empty function means no preparation: g_limit_output has no effect on a curve.
    return program_tables(run, {}, rangeWord, status, texts, {});
}
