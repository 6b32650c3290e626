#include "common/button_off.h"
#include "common/linear_tables.h"
#include "common/prompts.h"
#include "common/shared.h"
#include "common/window_registry.h"
#include "instruments/display/display_linear_window.h"
#include "instruments/display/display_words.h"
#include "instruments/display/range_window.h"
#include "link/link.h"
#include "link/measured_value_poll.h"
#include "link/program_run.h"
#include "link/word_read.h"

namespace dw = display_words;

void DisplayLinearWindow::program() {
    const auto busy = PollingRun::enter(m_busy);
    if (!busy)
        return;
    const ButtonOff button(But_Programmieren);
    ProgramRun run;
    if (!run.unlock() || !run.write(dw::kFilter, shared().instrument.g_display_filter))
        return;

    if (m_panel.range.kind == InputKind::Temperature) {
        run.finish();
        window_registry().show_modal_or_explain(m_spec.temperatureDialog, this);
        return;
    }
    // A field that did not pass its check stops the run without a word.
    if (!m_panel.range.all_valid())
        return;
    if (!range_values_possible(m_panel.range, m_panel.rules)) {
        run.finish();
        tell_range_message(range_refusal_message(RangeRefusal::ValuesImpossible));
        return;
    }

    if (const auto flags = read_word_value(dw::kFlags, 0, ReadFailure::box()))
        m_flags = *flags;
    qint32 flags = (m_flags & ~dw::kRangeBits) | m_panel.range.decimals;

    const std::optional<RangeChoice> choice =
        choose_range_for_run(run, m_panel.range, m_panel.rules);
    if (!choice)
        return;
    flags |= choice->kindCode;
    if (m_panel.range.kind == InputKind::Frequency) {
        DisplayConfigState& d = shared().display;
        d.g_freq_full_scale = choice->frequencyFullScale;
        if (!run.write(dw::kFrequencyFullScale, d.g_freq_full_scale))
            return;
    }
    m_flags = flags;
    const RangeEndpoints e = range_endpoints(m_panel.range, *choice);

    if (!run.write(dw::kFlags, flags) ||
        !read_back_flags(run, dw::kFlags, flags, m_panel.Txt_Bereichsanzeige))
        return;

    build_linear_tables(e.inStart, e.inEnd, e.outStart, e.outEnd, e.inFull, e.outFull);
    // A table that did not go through completely is not taken over: no
    // further word and no "T7" follow.
    if (!write_tables(run, m_spec.wide, m_panel.Txt_Bereichsanzeige))
        return;
    if (write_after_table(run) && run.lock() && run.finish())
        show_status(transfer_text(true));
    else
        show_status(transfer_text(false));
}
