#include "common/shared.h"
#include "instruments/display/configuration_record.h"
#include "instruments/display/display_linear_window.h"
#include "instruments/display/display_shared.h"
#include "instruments/display/range_window.h"
#include "link/measured_value_poll.h"
#include "link/program_run.h"

#include <algorithm>

// The File menu exchanges the instrument's whole configuration, both tables
// and the fifteen configuration values, with a curve table file.

void DisplayLinearWindow::save_configuration() {
    const auto busy = PollingRun::enter(m_busy);
    if (!busy)
        return;
    for (const RangeField f : {RangeField::DisplayMax, RangeField::DisplayMin, RangeField::InputMax,
                               RangeField::InputMin})
        m_panel.check_field(f);
    save_configuration_file(this, m_spec.readoutWindow, [] {
        store_parameter_block(configuration_elements(configuration_from_shared()));
    });
}

void DisplayLinearWindow::load_configuration() {
    const auto busy = PollingRun::enter(m_busy);
    if (!busy)
        return;
    // Only what the file holds, each value and (in 16-bit words) each point
    // within what its word takes, goes into the instrument.
    const bool wide = m_spec.wide;
    const std::optional<DisplayConfiguration> loaded =
        open_configuration_file(this, [wide](std::span<const qint32>, int present) {
            return configuration_from_table(shared().tables, present, wide);
        });
    if (!loaded)
        return;
    const DisplayConfiguration& c = *loaded;
    const TableState& t = shared().tables;
    tell_connect_instrument();

    m_ends = {t.g_table_in[0], t.g_table_in[32], t.g_table_out[0], t.g_table_out[32]};
    m_flags = c.flags;
    configuration_to_shared(c);
    fill_range_fields();

    if (!ask_overwrite_configuration())
        return;

    ProgramRun run;
    if (!run.unlock())
        return;
    // A table that did not go through completely is not taken over: no
    // configuration word and no "T7" follow.
    if (!write_tables(run, wide, m_panel.Txt_Bereichsanzeige))
        return;
    write_configuration_words(run,
                              configuration_writes(c, shared().instrument.g_firmware_version, wide),
                              m_panel.Txt_Bereichsanzeige);
}
