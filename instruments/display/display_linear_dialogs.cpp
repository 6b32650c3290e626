#include "common/link_mode.h"
#include "common/shared.h"
#include "common/window_registry.h"
#include "instruments/display/display_linear_window.h"
#include "instruments/display/display_shared.h"
#include "instruments/display/display_words.h"
#include "instruments/display/range_window.h"
#include "link/measured_value_poll.h"

namespace dw = display_words;

void DisplayLinearWindow::open_limits() {
    const auto busy = PollingRun::enter(m_busy);
    if (!busy)
        return;
    // Where this firmware keeps the response time, so that the dialog's
    // setting reaches the instrument.
    LimitDialogContext& c =
        limit_context_for_dialog(dw::response_time_word(shared().instrument.g_firmware_version));
    fill_limit_context(c);

    // A failed read is told in a box and leaves the old value. Without a port
    // a read gives 0, not its demo value, which would leave the dialog no
    // range to set limits in: offline the ends are the demo values.
    const WordWidth width = word_width(m_spec.wide);
    const struct {
        int word;
        qint32 demo;
        qint32* into;
    } ends[] = {{dw::kTableOut, 0, &c.g_limit_lower}, {dw::kTableOutLast, 10000, &c.g_limit_upper}};
    for (const auto& end : ends)
        if (const auto v = read_word_value(end.word, end.demo, ReadFailure::box(), width))
            *end.into = link_offline() ? end.demo : *v;
    if (const auto v = read_word_value(dw::kFlags, 0, ReadFailure::box()))
        shared().instrument.g_config_word = *v;

    open_limit_dialog(this, m_spec.limitDialog);
}

void DisplayLinearWindow::open_output() {
    const auto busy = PollingRun::enter(m_busy);
    if (!busy)
        return;
    OutputDialogContext& o = shared().output;
    o.g_output_kind = 0;
    o.g_output_ma_min = 0.0;
    o.g_output_ma_max = 20.0;
    o.g_output_v_min = 0.0;
    o.g_output_v_max = 0.0;
    if (ask_range_programmed_for_output())
        window_registry().show_modal_or_explain(m_spec.outputDialog, this);
}
