/*
 * Opens two modal dialogs from the range window, one for the limits and one for the output, after
 * filling the shared context each of them starts from. Both openers first enter the busy flag,
 * give up when it is held, and keep polling off until the dialog has closed. The limits need three
 * words read live from the instrument; the output starts from constants.
 */
#include "common/prompts.h"
#include "common/shared.h"
#include "common/window_registry.h"
#include "instruments/display/display_shared.h"
#include "instruments/display/display_words.h"
#include "instruments/display/frm_6281linear.h"
#include "instruments/display/range_window.h"
#include "link/link.h"

namespace dw = display_words;

void Frm_6281Linear::open_limits() {
    const auto busy = m_busy.enter();
    if (!busy)
        return;
    const PollingOff polling;
    LimitDialogContext& c = shared().limits;
    LinkState& l = shared().link;
    c.g_hysteresis_locked = false;
    set_limit_words();
    // Where this firmware keeps the response time, so that the dialog's
    // setting reaches the instrument.
    c.g_contact_response_time_addr = dw::response_time_word(shared().instrument.g_firmware_version);

    // A failed read tells its error and leaves the target at its earlier value; the reads after it
    // still run.
    const auto read = [&](int word, bool wide, qint32 demo, qint32& into) {
        Link& link_ = link();
        if (wide ? link_.read_long(word, demo) : link_.read_word(word, demo))
            into = l.g_reply_value;
        else
            prompts().message(l.g_last_error_text, shared().texts.g_txt_comm_error,
                              PromptIcon::Critical);
    };
    read(dw::kTableOut, true, 0, c.g_limit_lower);
    read(dw::kTableOutLast, true, 10000, c.g_limit_upper);
    read(dw::kFlags, false, 0, shared().instrument.g_config_word);

    // The first and last output point are the range's ends; when they are equal, no limit could
    // lie between them.
    if (c.g_limit_lower == c.g_limit_upper) {
        tell_no_valid_range();
        return;
    }
    if (ask_range_programmed_for_limits())
        window_registry().show_modal_or_explain(QStringLiteral("Frm_Grenzwerte32"), this);
}

void Frm_6281Linear::open_output() {
    const auto busy = m_busy.enter();
    if (!busy)
        return;
    const PollingOff polling;
    OutputDialogContext& o = shared().output;
    o.g_output_kind = 0;
    o.g_output_ma_min = 0.0;
    o.g_output_ma_max = 20.0;
    o.g_output_v_min = 0.0;
    o.g_output_v_max = 0.0;
    if (ask_range_programmed_for_output())
        window_registry().show_modal_or_explain(QStringLiteral("Frm_Signalausgang32"), this);
}
