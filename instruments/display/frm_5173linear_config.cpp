#include "common/button_off.h"
#include "common/shared.h"
#include "instruments/display/configuration_record.h"
#include "instruments/display/display_shared.h"
#include "instruments/display/display_words_5173.h"
#include "instruments/display/frm_5173linear.h"
#include "instruments/display/range_window.h"
#include "link/measured_value_poll.h"
#include "link/program_run.h"

#include <QPushButton>
#include <algorithm>

// The File menu exchanges the instrument's whole configuration, both tables
// and the eleven configuration values, with a curve table file.

void Frm_5173Linear::save_configuration() {
    const auto busy = PollingRun::enter(m_busy);
    if (!busy)
        return;
    const ButtonOff button(But_Programmieren);
    save_configuration_file(this, QStringLiteral("Frm_5173Gerätedatenlesen"), [] {
        store_parameter_block(configuration_5173_elements(configuration_from_shared()));
    });
}

void Frm_5173Linear::load_configuration() {
    const auto busy = PollingRun::enter(m_busy);
    if (!busy)
        return;
    // Only a complete configuration whose values fit their words goes into
    // the instrument.
    const std::optional<DisplayConfiguration> loaded =
        open_configuration_file(this, [](std::span<const qint32> elements, int present) {
            ConfigurationRead r =
                configuration_5173_from_elements(elements, present, configuration_from_shared());
            // The table words are 16 bits wide: a point beyond them would be
            // written as another value.
            const TableState& t = shared().tables;
            if (r.configuration)
                if (const auto refusal = narrow_table_refusal(t.g_table_in, t.g_table_out)) {
                    r.configuration.reset();
                    r.error = *refusal;
                }
            return r;
        });
    if (!loaded)
        return;
    const DisplayConfiguration& c = *loaded;
    const TableState& t = shared().tables;
    tell_connect_instrument();
    const ButtonOff button(But_Programmieren);

    // A loaded range is shown as a four-digit one: the file does not tell
    // the offset of a five-digit display.
    set_five_digit(false);
    set_limit_words();
    shared().limits.g_contact_response_time_addr = display_words_5173::kResponseTime;
    configuration_to_shared(c);
    m_panel.set_filter(c.filter);
    show_range({t.g_table_in[0], t.g_table_in[32], t.g_table_out[0], t.g_table_out[32]});

    if (!ask_overwrite_configuration())
        return;

    ProgramRun run;
    if (!run.unlock() || !write_flags(run, c.flags) ||
        !write_tables(run, false, m_panel.Txt_Bereichsanzeige))
        return;
    write_configuration_words(run, configuration_5173_writes(c), m_panel.Txt_Bereichsanzeige);
}
