/*
 * Lets the user change range, cell constant, temperature source and output values of the meter and
 * open its contact limits. The constructor builds the controls, then load fills them from the
 * instrument. Clicks change m_cellConstant and the option word in the shared limit context, and
 * program writes both along with the entered values. open_limits, program and quit take m_busy, so
 * one cannot start while another runs.
 */
#include "instruments/conductivity/frm_6307einstellen.h"

#include "common/controls.h"
#include "common/entry_rules.h"
#include "common/shared.h"
#include "common/window_host.h"
#include "dialogs/frm_grenzwerte32.h"
#include "instruments/conductivity/v6307_ranges.h"
#include "link/link.h"
#include "link/load_reads.h"
#include "link/program_run.h"
#include "link/word_read.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Where the V6307 keeps its values.
constexpr MeterValues::Words kV6307Words{.temperature = 129,
                                         .slope = 128,
                                         .probeFactor = 130,
                                         .limit = 131,
                                         .minimum = 21,
                                         .maximum = 22};

} // namespace

Frm_6307Einstellen::Frm_6307Einstellen(QWidget* owner) : QDialog(owner), ui(new Controls(this)) {
    build();
    ui->place(600);
    load();
}

void Frm_6307Einstellen::build() {
    ui->name_window(QStringLiteral("Frm_6307Einstellen"),
                    {"V6307/R6573 Einstellen", "V6307/R6573 User adjustment"});

    // The range and temperature handlers refer to the word in the shared context, not to a local
    // copy, so they stay valid after build returns. A click changes that word at once; the
    // instrument gets it from program.
    qint32& optionWord = shared().limits.g_option_word;
    // Button i of a frame stands for entry i of its table. load, selected_range and
    // select_cell_constant convert between code and button by that index, so both must keep the
    // same order.
    Fra_Zellkonstante = make_option_frame(
        ui, QStringLiteral("Fra_Zellkonstante"), {"Zellkonstante", "Cell"}, kV6307CellConstants,
        m_cellOptions, [this](int i) { select_cell_constant(kV6307CellConstants[i].code); });
    Fra_Bereich = make_option_frame(
        ui, QStringLiteral("Fra_Bereich"), {"Bereich", "Range"}, kV6307Ranges, m_rangeOptions,
        [&optionWord](int i) { optionWord = with_v6307_range(optionWord, kV6307Ranges[i].code); });

    // The output is limited above its maximum at the earliest.
    m_values = make_meter_values(ui, [this] { return shown_output_max(); });
    ui->on_click(m_values.temperature.pt100, [this, &optionWord] {
        m_values.temperature.follow_box(&optionWord, kV6307ManualTemperature);
    });
    m_values.temperature.text->setText(QStringLiteral("25.0"));
    m_values.slope.text->setText(QStringLiteral("2.25"));
    m_values.probeFactor.text->setText(QStringLiteral("1.000"));
    m_values.limit.text->setText(QStringLiteral("20.00"));
    m_values.firmware->setText(QStringLiteral("Firmware:"));

    m_buttons = make_settings_buttons(ui, true);
    connect(m_buttons.limits, &QPushButton::clicked, this, &Frm_6307Einstellen::open_limits);
    connect(m_buttons.program, &QPushButton::clicked, this, &Frm_6307Einstellen::program);
    connect(m_buttons.quit, &QPushButton::clicked, this, &Frm_6307Einstellen::quit);

    auto* choices = new QVBoxLayout;
    choices->addWidget(Fra_Zellkonstante);
    choices->addWidget(Fra_Bereich);
    choices->addStretch();
    auto* top = new QHBoxLayout;
    top->addLayout(choices);
    top->addSpacing(12);
    top->addLayout(m_values.layout());
    QVBoxLayout* layout = ui->layout();
    layout->addLayout(top);
    layout->addLayout(m_buttons.row());
}

void Frm_6307Einstellen::load() {
    InstrumentState& instrument = shared().instrument;
    LimitDialogContext& limits = shared().limits;
    LoadReads reads;

    if (const auto identity = read_word_value(0, 0, ReadFailure::box(PromptIcon::None)))
        limits.g_device_type = *identity;

    limits.g_option_word = reads.read(39, 0);
    if (const int range = choice_index(kV6307Ranges, v6307_range_code(limits.g_option_word));
        range >= 0)
        ui->set_checked(m_rangeOptions[range], true);

    // The range is checked before the cell constant, because select_cell_constant compares the
    // constant with the range selected at that moment and replaces one that does not fit.
    const int cell = choice_index(kV6307CellConstants, v6307_cell_constant(reads.read(60, 0)));
    if (cell >= 0) {
        ui->set_checked(m_cellOptions[cell], true);
    } else {
        // With an unknown cell constant the range cannot be checked against it, so both fall back
        // to the default pair. The option word and m_cellConstant are set directly as well, to
        // agree with the buttons.
        ui->set_checked(m_rangeOptions[choice_index(kV6307Ranges, kV6307DefaultRange)], true);
        ui->set_checked(m_cellOptions[choice_index(kV6307CellConstants, kV6307DefaultCellConstant)],
                        true);
        limits.g_option_word = with_v6307_range(limits.g_option_word, kV6307DefaultRange);
        m_cellConstant = kV6307DefaultCellConstant;
    }

    m_values.load(reads, kV6307Words);
    m_values.temperature.show_source(ui, limits.g_option_word & kV6307ManualTemperature);

    if (const auto version = read_word_value(24, 517, ReadFailure::nowhere()))
        instrument.g_firmware_version = *version;

    // Only reads made through reads count here. The identity and firmware reads go past it, so
    // their failure does not block programming.
    m_loadComplete = reads.complete();
    m_buttons.program->setEnabled(m_loadComplete);
}

int Frm_6307Einstellen::selected_range() const {
    for (qsizetype i = 0; i < m_rangeOptions.size(); ++i)
        if (m_rangeOptions[i]->isChecked())
            return kV6307Ranges[static_cast<size_t>(i)].code;
    return 0;
}

// Replaces a range that the new constant forbids before disabling buttons, so the checked button
// is not left disabled. With no range checked, selected_range gives 0 and nothing is replaced.
void Frm_6307Einstellen::select_cell_constant(int code) {
    m_cellConstant = code;
    const int range = selected_range();
    if (range != 0 && !v6307_range_allowed(code, range))
        ui->set_checked(m_rangeOptions[choice_index(kV6307Ranges, v6307_replacement_range(code))],
                        true);
    for (qsizetype i = 0; i < m_rangeOptions.size(); ++i)
        m_rangeOptions[i]->setEnabled(
            v6307_range_allowed(code, kV6307Ranges[static_cast<size_t>(i)].code));
}

// Takes the maximum as typed, even if not yet programmed; a text that is no number falls back to
// the field's own value.
double Frm_6307Einstellen::shown_output_max() const {
    return parse_number(m_values.maximum.text->text()).value_or(m_values.maximum.field->value());
}

void Frm_6307Einstellen::open_limits() {
    const auto busy = m_busy.enter();
    if (!busy)
        return;
    // The dialog scales the limits by the range chosen here (identity 0x6307)
    // or by bits 0-1 of word 1 (0x6507), programmed or not.
    LimitDialogContext& c = shared().limits;
    c.g_hysteresis_locked = false;
    // The word numbers come first, because the hysteresis and flags reads below take their
    // addresses from the context.
    c.set_word_numbers(1, 10, 11, 12, 13);
    c.g_contact_response_time_addr = 29;
    read_contact_limits();
    // Like the limits, a failed read keeps what the context holds.
    if (const auto hysteresis = read_word_value(c.g_limit_addr_hyst1, 0, ReadFailure::nowhere()))
        c.g_limit_hyst1 = *hysteresis;
    if (const auto hysteresis = read_word_value(c.g_limit_addr_hyst2, 0, ReadFailure::nowhere()))
        c.g_limit_hyst2 = *hysteresis;
    if (const auto time =
            read_word_value(c.g_contact_response_time_addr, 0, ReadFailure::nowhere()))
        c.g_contact_response_time = *time;
    // A response time outside 1 to 64 becomes 4: 0 and 65 both give 4, while 64 stays. Checked
    // after the read, this also covers an old value kept when the read failed.
    if (c.g_contact_response_time < 1 || c.g_contact_response_time > 64)
        c.g_contact_response_time = 4;
    if (const auto config =
            read_word_value(c.g_limit_addr_flags, 0, ReadFailure::box(PromptIcon::None)))
        shared().instrument.g_config_word = *config;
    window_host().showModal(new Frm_Grenzwerte32(this));
}

// Word 39 is written whole, with the range and the temperature source in it, so after an
// incomplete load nothing is written at all.
void Frm_6307Einstellen::program() {
    const auto busy = m_busy.enter();
    if (!busy || !m_loadComplete)
        return;
    program_settings(m_buttons.program, [this](ProgramRun& run) {
        run.write(39, shared().limits.g_option_word);
        run.write(60, m_cellConstant);
        m_values.program(run, kV6307Words);
    });
}

void Frm_6307Einstellen::quit() {
    const auto busy = m_busy.enter();
    if (!busy)
        return;
    // Ends the change that the instrument menu opened.
    link().send_command(QStringLiteral("T7"), 0, 0);
    close();
}
