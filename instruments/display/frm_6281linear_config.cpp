#include "common/prompts.h"
#include "common/shared.h"
#include "common/window_registry.h"
#include "instruments/display/configuration_record.h"
#include "instruments/display/display_shared.h"
#include "instruments/display/frm_6281linear.h"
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
    // The same German question in both languages.
    prompts().message(
        QStringLiteral("Ist das Gerät, dessen Konfiguration sie speichern möchten, angeschlossen?"),
        QStringLiteral("Gerät angeschlossen?"), PromptIcon::Information);
    // The file holds the configuration as the instrument has it, not the
    // window's fields.
    if (!window_registry().show_modal_or_explain(QStringLiteral("Frm_6281Gerätedatenlesen"), this))
        return;
    const auto elements = configuration_elements(configuration_from_shared());
    std::copy(elements.begin(), elements.end(), shared().tables.g_table_params.begin());
    if (!shared().display.g_read_aborted)
        window_registry().show_modal_or_explain(QStringLiteral("Frm_SaveTabelle"), this);
}

void Frm_6281Linear::load_configuration() {
    const auto busy = m_busy.enter();
    if (!busy)
        return;
    const PollingOff polling;
    FileExchangeState& exchange = shared().exchange;
    if (!window_registry().show_modal_or_explain(QStringLiteral("Frm_OpenTabelle"), this))
        return;
    if (exchange.g_open_cancelled) {
        exchange.g_open_cancelled = false;
        return;
    }
    // Only what the file holds, each value within what its word takes, goes
    // into the instrument.
    const TableState& t = shared().tables;
    const ConfigurationRead read =
        configuration_from_elements(t.g_table_params, exchange.g_table_params_read);
    if (!read.configuration) {
        prompts().message(lang(read.error),
                          lang(QStringLiteral("Konfiguration nicht geladen"),
                               QStringLiteral("Configuration not loaded")),
                          PromptIcon::Critical);
        return;
    }
    const DisplayConfiguration& c = *read.configuration;
    prompts().message(lang(QStringLiteral("Daten werden übertragen, Gerät bitte anschliessen und "
                                          "einschalten!"),
                           QStringLiteral("Data will be transferred, please connect the "
                                          "instrument and turn it on!")),
                      lang(QStringLiteral("Gerät einschalten und verbinden"),
                           QStringLiteral("Connect and activate the instrument")),
                      PromptIcon::Information);

    m_ends = {t.g_table_in[0], t.g_table_in[32], t.g_table_out[0], t.g_table_out[32]};
    m_flags = c.flags;
    configuration_to_shared(c);
    fill_range_fields();

    if (prompts().message(lang(QStringLiteral("Die im Gerät gespeicherten Konfigurationsdaten "
                                              "werden überschrieben, weiterfahren?"),
                               QStringLiteral("This function owerwrites the configuration data "
                                              "of the instrument, continue?")),
                          lang(QStringLiteral("Konfigurationsdaten überschreiben?"),
                               QStringLiteral("Overwrite configuration data?")),
                          PromptIcon::Question, PromptButtons::YesNo) != PromptAnswer::Yes)
        return;

    ProgramRun run;
    if (!run.unlock())
        return;
    // A table that did not go through completely is not taken over: no
    // configuration word and no "T7" follow.
    if (!write_linear_table()) {
        run.finish();
        transfer_failed_box();
        return;
    }
    show_status(transfer_text(true));
    for (const ConfigurationWrite& w :
         configuration_writes(c, shared().instrument.g_firmware_version))
        if (!(w.wide ? run.write_long(w.word, w.value) : run.write(w.word, w.value)))
            break;
    run.lock();
    if (!run.finish())
        show_status(transfer_text(false));
}
