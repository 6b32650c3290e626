#include "instruments/isolating/range_run.h"

#include "common/linear_tables.h"
#include "common/shared.h"
#include "instruments/isolating/range_model.h"
#include "link/link.h"
#include "link/program_run.h"
#include "link/table_transfer.h"

#include <QLineEdit>

bool program_range(ProgramRun& run, const QList<WordValue>& words, qint32 rangeWord,
                   QLineEdit* status, const RangeRunTexts& texts) {
    const auto failing = [&](bool ok) {
        if (!ok)
            status->setText(texts.failed);
        return ok;
    };
    const auto checked = [&](const std::function<bool()>& step) {
        return run.step_own_box([&] { return failing(step()); }, texts.failedPrompt, texts.failed);
    };

    for (const WordValue& w : words)
        if (!checked([&] { return link().write_word(w.address, w.value); }))
            break;
    if (run.ok() &&
        checked([&] { return link().send_command(QStringLiteral("T4"), rangeWord, 0); }))
        status->setText(texts.rangeSent);

    if (run.ok()) {
        const IsolatingState& r = shared().isolating;
        build_linear_tables(r.g_in_start, r.g_in_end, r.g_out_start, r.g_out_end, r.g_in_full,
                            r.g_out_full);
        if (shared().instrument.g_limit_output)
            limit_tables();
        const TableState& t = shared().tables;
        CurveTransfer how;
        how.progress = [&](int i) {
            status->setText(QStringLiteral("E:") + list_print(t.g_table_in[i]) +
                            QStringLiteral(" A:") + list_print(t.g_table_out[i]));
        };
        if (checked([&] { return write_curve_table(how).ok(); }))
            status->setText(texts.completed);
    }
    const bool done = run.finish();
    link().send_command(QStringLiteral("T7"), 0, 0);
    return done;
}
