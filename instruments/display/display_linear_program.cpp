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
    // Every check comes before the first frame: a range refused leaves the
    // instrument untouched, never unlocked without the lock that ends a run.
    // A temperature range is the temperature dialog's, which checks its own.
    const bool temperature = m_panel.range.kind == InputKind::Temperature;
    std::optional<RangeChoice> choice;
    if (!temperature) {
        if (!m_panel.fields_checked())
            return;
        if (!range_values_possible(m_panel.range, m_panel.rules)) {
            tell_range_message(range_refusal_message(RangeRefusal::ValuesImpossible));
            return;
        }
        choice = choose_range_to_program(m_panel.range, m_panel.rules);
        if (!choice)
            return;
    }

    const ButtonOff button(But_Programmieren);
    ProgramRun run;
    if (!run.unlock() || !run.write(dw::kFilter, shared().instrument.g_display_filter))
        return;

    if (temperature) {
        run.finish();
        window_registry().show_modal_or_explain(m_spec.temperatureDialog, this);
        return;
    }

    if (const auto flags = read_word_value(dw::kFlags, 0, ReadFailure::box()))
        m_flags = *flags;
    qint32 flags = (m_flags & ~dw::kRangeBits) | m_panel.range.decimals;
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
