#include "common/shared.h"
#include "instruments/display/configuration_record.h"
#include "instruments/display/display_shared.h"
#include "instruments/display/frm_6281linear.h"
#include "instruments/display/range_window.h"
#include "link/program_run.h"

#include <algorithm>

// The File menu exchanges the instrument's whole configuration, both tables
// and the fifteen configuration values, with a curve table file.

void Frm_6281Linear::save_configuration() {
    const auto busy = m_busy.enter();
    if (!busy)
        return;
    const PollingOff polling;
    for (const Field f : {OA, UA, OE, UE})
        check_field(f);
    save_configuration_file(this, QStringLiteral("Frm_6281Gerätedatenlesen"), [] {
        const auto elements = configuration_elements(configuration_from_shared());
        std::copy(elements.begin(), elements.end(), shared().tables.g_table_params.begin());
    });
}

void Frm_6281Linear::load_configuration() {
    const auto busy = m_busy.enter();
    if (!busy)
        return;
    const PollingOff polling;
    // Only what the file holds, each value within what its word takes, goes
    // into the instrument.
    const std::optional<DisplayConfiguration> loaded =
        open_configuration_file(this, configuration_from_elements);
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
    if (!write_tables(run, true, Txt_Bereichsanzeige))
        return;
    write_configuration_words(run, configuration_writes(c, shared().instrument.g_firmware_version),
                              Txt_Bereichsanzeige);
}
