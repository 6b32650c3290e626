#include "common/button_off.h"
#include "common/linear_tables.h"
#include "common/link_mode.h"
#include "common/prompts.h"
#include "common/shared.h"
#include "instruments/display/display_shared.h"
#include "instruments/display/display_values.h"
#include "instruments/display/display_words_5173.h"
#include "instruments/display/frm_5173linear.h"
#include "instruments/display/range_window.h"
#include "link/link.h"
#include "link/measured_value_poll.h"
#include "link/program_run.h"
#include "link/word_read.h"

#include <QLineEdit>
#include <QScrollBar>

namespace w = display_words_5173;

bool Frm_5173Linear::write_flags(ProgramRun& run, qint32 flags) {
    // A flags word the instrument did not take ends the run before its
    // tables: nothing else changes, and no "T7" follows.
    return run.command(w::kCmdWriteFlags, flags) &&
           read_back_flags(run, w::kFlags, flags, m_panel.Txt_Bereichsanzeige);
}

void Frm_5173Linear::program() {
    const auto busy = PollingRun::enter(m_busy);
    if (!busy)
        return;

    // Every check comes before the first frame: a range refused leaves the
    // instrument untouched, never unlocked without the lock that ends a run.
    // Temperature and frequency ranges are programmed elsewhere: nothing of
    // them is written here.
    if (m_panel.range.kind == InputKind::Temperature ||
        m_panel.range.kind == InputKind::Frequency) {
        prompts().message(
            lang(QStringLiteral("Das Gerät hat einen Temperatur- oder Frequenzbereich, den dieses "
                                "Fenster nicht programmiert. Wählen Sie einen Spannungs- oder "
                                "Strombereich."),
                 QStringLiteral("The instrument holds a temperature or frequency range, which "
                                "this window does not program. Choose a voltage or current "
                                "range.")),
            lang(QStringLiteral("Bereich nicht programmierbar"),
                 QStringLiteral("Range not programmable")),
            PromptIcon::Critical);
        return;
    }
    if (!m_panel.fields_checked([this](RangeField f) {
            return is_input(f) ? range_field_texts().invalid[index_of(f)] : invalid_display_text(f);
        }))
        return;

    // A five-digit range goes into the table shifted by 1000 k parts; the
    // fields keep what the user typed.
    RangeEdit shifted = m_panel.range;
    qint32 k = 0;
    if (m_fiveDigit) {
        if (!five_digit_span_fits(m_panel.range.outMin.value, m_panel.range.outMax.value)) {
            prompts().message(
                lang(QStringLiteral("Die Differenz zwischen 'Ausgang Maximum' und "
                                    "'Ausgang Minimum' ist grösser als 12000 "
                                    "Teile!"),
                     QStringLiteral("The difference between maximum output and "
                                    "minimum output is larger than 12000 display "
                                    "parts!")),
                lang(QStringLiteral("Differenz zu gross"), QStringLiteral("Difference too large")),
                PromptIcon::Critical);
            return;
        }
        k = five_digit_k(m_panel.range.outMin.value);
        shifted.outMin.value -= 1000.0 * k;
        shifted.outMax.value -= 1000.0 * k;
    }
    bool emptyField = false;
    for (const RangeField f : kRangeFields)
        emptyField = emptyField || m_panel.field(f)->text().trimmed().isEmpty();
    if (emptyField || !range_values_possible(shifted, m_panel.rules)) {
        tell_range_message(range_refusal_message(RangeRefusal::ValuesImpossible));
        return;
    }
    const std::optional<RangeChoice> choice = choose_range_to_program(shifted, m_panel.rules);
    if (!choice)
        return;

    const ButtonOff button(But_Programmieren);
    ProgramRun run;
    if (!run.unlock())
        return;
    // The instrument's own bits of the flags word stay as they are.
    InstrumentState& in = shared().instrument;
    if (const auto flags = read_word_value(w::kFlags, 1423, ReadFailure::box(PromptIcon::None)))
        in.g_config_word = *flags;
    const qint32 flags =
        range_flags_5173(in.g_config_word, m_panel.range.decimals, choice->kindCode, m_mode);
    const RangeEndpoints e = range_endpoints(shifted, *choice);

    if (!write_flags(run, flags))
        return;
    build_linear_tables(e.inStart, e.inEnd, e.outStart, e.outEnd, e.inFull, e.outFull);
    if (!write_tables(run, false, m_panel.Txt_Bereichsanzeige))
        return;
    if (m_fiveDigit)
        run.write(w::kLimit1, 100 * k);
    in.g_display_filter = filter_of_position(m_panel.speedBar->value());
    run.write(w::kFilter, in.g_display_filter);
    run.lock();
    if (!run.finish())
        show_status(transfer_text(false));
}

void Frm_5173Linear::open_limits() {
    const auto busy = PollingRun::enter(m_busy);
    if (!busy)
        return;
    LimitDialogContext& c = limit_context_for_dialog(w::kResponseTime);
    c.g_device_type = w::kType5173Decimal;

    // A failed read is told and leaves the value as it was. Without a port a
    // read gives 0, not its demo value, which would leave the dialog no range
    // to set limits in: offline the values are the demo values.
    const struct {
        int word;
        qint32 demo;
        qint32* into;
    } reads[] = {{w::kTableOut, -1999, &c.g_limit_lower},
                 {w::kTableOutLast, 10000, &c.g_limit_upper},
                 {w::kFlags, 0, &shared().instrument.g_config_word},
                 {w::kLimit1, 1000, &c.g_limit1},
                 {w::kLimit2, 5000, &c.g_limit2},
                 {w::kHysteresis1, 5, &c.g_limit_hyst1},
                 {w::kHysteresis2, 5, &c.g_limit_hyst2}};
    for (const auto& r : reads)
        if (const auto v = read_word_value(r.word, r.demo, ReadFailure::box(PromptIcon::None)))
            *r.into = link_offline() ? r.demo : *v;
    c.g_limit1 = limit_within(c.g_limit1, c.g_limit_lower, c.g_limit_upper);
    c.g_limit2 = limit_within(c.g_limit2, c.g_limit_lower, c.g_limit_upper);
    c.g_limit_hyst1 = hysteresis_within(c.g_limit_hyst1);
    c.g_limit_hyst2 = hysteresis_within(c.g_limit_hyst2);

    open_limit_dialog(this, QStringLiteral("Frm_Grenzwerte"));
}
