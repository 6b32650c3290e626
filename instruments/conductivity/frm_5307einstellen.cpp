/*
 * Shows the user settings of the meter and programs them back. The constructor builds the controls
 * and then loads them from the instrument. The configuration word lives in the shared instrument
 * state, and the option buttons change its bits there at once, while the other values stay in
 * their boxes until they are programmed. program() sends the word and the boxes together, and only
 * if the opening read everything it counts. The limit dialog works through a shared context that
 * is filled just before it opens.
 */
#include "instruments/conductivity/frm_5307einstellen.h"

#include "common/controls.h"
#include "common/firmware_version.h"
#include "common/shared.h"
#include "common/window_host.h"
#include "dialogs/frm_grenzwerte.h"
#include "instruments/conductivity/v5307_ranges.h"
#include "link/load_reads.h"
#include "link/program_run.h"
#include "link/word_read.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Where the V5307 keeps its values.
constexpr MeterValues::Words kV5307Words{
    .temperature = 2, .slope = 6, .probeFactor = 5, .limit = 35, .minimum = 38, .maximum = 39};

} // namespace

Frm_5307Einstellen::Frm_5307Einstellen(QWidget* owner) : QDialog(owner), ui(new Controls(this)) {
    build();
    ui->place(600);
    load();
}

void Frm_5307Einstellen::build() {
    ui->name_window(QStringLiteral("Frm_5307Einstellen"),
                    {"V5307/V5376 Einstellen", "V5307/V5376 User adjustment"});
    // The click handlers outlive this function; what they hold is a reference to the shared word
    // itself, so they stay valid and each choice lands there directly.
    qint32& config = shared().instrument.g_config_word;

    // The buttons stand in the order of kV5307Ranges, so one index serves for both, here and in
    // load().
    Fra_Bereich = make_option_frame(
        ui, QStringLiteral("Fra_Bereich"), {"Bereich", "Range"}, kV5307Ranges, m_rangeOptions,
        [&config](int i) { config = with_v5307_range(config, kV5307Ranges[i].code); });

    m_values = make_meter_values(ui, 0.0);
    ui->on_click(m_values.temperature.pt100, [this, &config] {
        m_values.temperature.follow_box(&config, kV5307ManualTemperature);
    });

    Fra_Stromausgang =
        ui->frame(QStringLiteral("Fra_Stromausgang"), {"Stromausgang", "Current output"});
    Opt_0_20mA = ui->option(QStringLiteral("Opt_0_20mA"), "0 ... 20mA");
    Opt_4_20mA = ui->option(QStringLiteral("Opt_4_20mA"), "4 ... 20mA");
    // Each handler touches only the output bit, so range and temperature source in the same word
    // survive.
    ui->on_click(Opt_0_20mA, [&config] { config &= ~kV5307Output4To20mA; });
    ui->on_click(Opt_4_20mA, [&config] { config |= kV5307Output4To20mA; });
    auto* output = new QVBoxLayout(Fra_Stromausgang);
    output->addWidget(Opt_0_20mA);
    output->addWidget(Opt_4_20mA);

    m_buttons = make_settings_buttons(ui, true);
    connect(m_buttons.limits, &QPushButton::clicked, this, &Frm_5307Einstellen::open_limits);
    connect(m_buttons.program, &QPushButton::clicked, this, &Frm_5307Einstellen::program);
    connect(m_buttons.quit, &QPushButton::clicked, this, &QDialog::close);

    auto* top = new QHBoxLayout;
    top->addWidget(Fra_Bereich);
    top->addSpacing(12);
    // The older firmware's output choice stands where the newer one's frame does.
    top->addLayout(m_values.layout(Fra_Stromausgang));
    QVBoxLayout* layout = ui->layout();
    layout->addLayout(top);
    layout->addLayout(m_buttons.row());
}

void Frm_5307Einstellen::load() {
    InstrumentState& instrument = shared().instrument;
    LoadReads reads;

    instrument.g_config_word = reads.read(1, 0);
    const int range = choice_index(kV5307Ranges, instrument.g_config_word & kV5307RangeMask);
    if (range >= 0) {
        ui->set_checked(m_rangeOptions[range], true);
    } else {
        ui->set_checked(m_rangeOptions[choice_index(kV5307Ranges, kV5307FallbackConfig)], true);
        // Replaces the whole word and not just its range bits. It has to happen before the
        // temperature source and the output are shown, since both are taken from this word.
        instrument.g_config_word = kV5307FallbackConfig;
    }
    m_values.load(reads, kV5307Words);
    m_values.temperature.show_source(ui, instrument.g_config_word & kV5307ManualTemperature);
    ui->set_checked(instrument.g_config_word & kV5307Output4To20mA ? Opt_4_20mA : Opt_0_20mA, true);

    // Read apart from `reads`, so a failure here does not block programming; the version already
    // in the shared state then stays.
    if (const auto version = read_word_value(36, 0x205, ReadFailure::nowhere()))
        instrument.g_firmware_version = *version;
    show_output_layout();

    // Asked once the counted reads are through. After an incomplete load the program button stays
    // disabled, so boxes that were never filled cannot be written to the instrument.
    m_loadComplete = reads.complete();
    m_buttons.program->setEnabled(m_loadComplete);
}

void Frm_5307Einstellen::show_output_layout() {
    const qint32 version = shared().instrument.g_firmware_version;
    // Decides between two layouts of which exactly one is visible: the fixed 0/4 to 20 mA choice
    // below this firmware, the free output values from it on.
    const bool freeOutput = version >= kV5307FreeOutputFirmware;
    Fra_Stromausgang->setVisible(!freeOutput);
    m_values.output->setVisible(freeOutput);
    m_values.firmware->setVisible(freeOutput);
    if (freeOutput)
        m_values.firmware->setText(QStringLiteral("Firmware: ") + firmware_version_text(version));
}

void Frm_5307Einstellen::open_limits() {
    // Held until the function returns, so that a click arriving during the reads starts no second
    // action.
    const auto busy = m_busy.enter();
    if (!busy)
        return;
    // Device type 0: the dialog's plain mode, its decimals from bits 0-1 of
    // the configuration word as chosen here, programmed or not.
    LimitDialogContext& c = shared().limits;
    c.g_device_type = 0;
    c.g_hysteresis_locked = true;
    c.g_limit_hyst1 = 5;
    c.g_limit_hyst2 = 5;
    c.set_word_numbers(1, 3, 4);
    read_contact_limits();
    window_host().showModal(new Frm_Grenzwerte(this));
}

void Frm_5307Einstellen::program() {
    const auto busy = m_busy.enter();
    if (!busy || !m_loadComplete)
        return;
    program_settings(m_buttons.program, [this](ProgramRun& run) {
        // This one word carries the range, the temperature source and the 0/4 mA choice; m_values
        // adds the words listed in kV5307Words.
        run.write(1, shared().instrument.g_config_word);
        m_values.program(run, kV5307Words);
    });
}
