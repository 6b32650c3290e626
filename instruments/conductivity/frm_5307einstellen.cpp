#include "instruments/conductivity/frm_5307einstellen.h"

#include "common/controls.h"
#include "common/shared.h"
#include "common/texts.h"
#include "instruments/conductivity/settings_fields.h"
#include "instruments/conductivity/v5307_ranges.h"
#include "link/load_reads.h"
#include "link/program_run.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

Frm_5307Einstellen::Frm_5307Einstellen(QWidget* owner) : QDialog(owner), ui(new Controls(this)) {
    build();
    ui->place(600);
    load();
}

void Frm_5307Einstellen::build() {
    ui->name_window(QStringLiteral("Frm_5307Einstellen"),
                    {"V5307/V5376 Einstellen", "V5307/V5376 User adjustment"});

    Fra_Bereich = ui->frame(QStringLiteral("Fra_Bereich"), {"Bereich", "Range"});
    auto* ranges = new QVBoxLayout(Fra_Bereich);
    for (size_t i = 0; i < kV5307Ranges.size(); ++i) {
        QRadioButton* option =
            ui->option(QString::fromLatin1(kV5307Ranges[i].option), kV5307Ranges[i].caption);
        ui->on_click(option, [this, i] { select_range(static_cast<int>(i)); });
        ranges->addWidget(option);
        m_rangeOptions[i] = option;
    }

    m_temperature = make_temperature_row(ui);
    ui->on_click(m_temperature.pt100, [this] { pt100_clicked(); });
    m_slope = make_slope_row(ui);
    m_probeFactor = make_probe_factor_row(ui);

    Fra_Stromausgang =
        ui->frame(QStringLiteral("Fra_Stromausgang"), {"Stromausgang", "Current output"});
    Opt_0_20mA = ui->option(QStringLiteral("Opt_0_20mA"), "0 ... 20mA");
    Opt_4_20mA = ui->option(QStringLiteral("Opt_4_20mA"), "4 ... 20mA");
    ui->on_click(Opt_0_20mA, [] { shared().instrument.g_config_word &= ~kV5307Output4To20mA; });
    ui->on_click(Opt_4_20mA, [] { shared().instrument.g_config_word |= kV5307Output4To20mA; });
    auto* oldOutput = new QVBoxLayout(Fra_Stromausgang);
    oldOutput->addWidget(Opt_0_20mA);
    oldOutput->addWidget(Opt_4_20mA);

    m_output = make_current_output_rows(ui, 0.0);
    Lbl_Firmware = ui->label(QStringLiteral("Lbl_Firmware"));

    m_buttons = make_settings_buttons(ui, true);
    connect(m_buttons.limits, &QPushButton::clicked, this, &Frm_5307Einstellen::open_limits);
    connect(m_buttons.program, &QPushButton::clicked, this, &Frm_5307Einstellen::program);
    connect(m_buttons.quit, &QPushButton::clicked, this, &QDialog::close);

    auto* values = new QGridLayout;
    m_temperature.add_to(values, 0);
    values->addWidget(m_temperature.pt100, 0, 2);
    m_slope.add_to(values, 1);
    m_probeFactor.add_to(values, 2);
    // The two current-output frames share their place; one of them shows.
    values->addWidget(Fra_Stromausgang, 3, 0, 1, 3);
    m_output.add_to(values, 4);
    values->addWidget(Lbl_Firmware, 7, 0, 1, 3);
    values->setRowStretch(8, 1);

    auto* top = new QHBoxLayout;
    top->addWidget(Fra_Bereich);
    top->addSpacing(12);
    top->addLayout(values);
    QVBoxLayout* layout = ui->layout();
    layout->addLayout(top);
    layout->addLayout(m_buttons.row());
}

void Frm_5307Einstellen::load() {
    InstrumentState& instrument = shared().instrument;
    LoadReads reads;

    instrument.g_config_word = reads.read(1, 0);
    const int range = v5307_range_index(instrument.g_config_word);
    if (range >= 0) {
        ui->set_checked(m_rangeOptions[range], true);
    } else {
        ui->set_checked(m_rangeOptions[v5307_range_index(kV5307FallbackConfig)], true);
        instrument.g_config_word = kV5307FallbackConfig;
    }

    m_temperature.field->load(loaded_temperature(reads.read(2, 250)));
    const bool manual = instrument.g_config_word & kV5307ManualTemperature;
    ui->set_checked(m_temperature.pt100, !manual);
    m_temperature.text->setEnabled(manual);

    m_slope.field->load(loaded_value(reads.read(6, 225), 0, 800, 100.0));
    m_probeFactor.field->load(loaded_value(reads.read(5, 1010), 500, 1500, 1000.0));
    m_output.limit.field->load(loaded_value(reads.read(35, 2000), 0, 2200, 100.0));
    m_output.min.field->load(loaded_value(reads.read(38, 400), 0, 2100, 100.0));
    m_output.max.field->load(loaded_value(reads.read(39, 2000), 0, 2100, 100.0));
    ui->set_checked(instrument.g_config_word & kV5307Output4To20mA ? Opt_4_20mA : Opt_0_20mA, true);

    if (reads.read_only(36, 0x205))
        instrument.g_firmware_version = shared().link.g_reply_value;
    show_output_layout();

    m_loadComplete = reads.complete();
    m_buttons.program->setEnabled(m_loadComplete);
}

void Frm_5307Einstellen::show_output_layout() {
    const qint32 version = shared().instrument.g_firmware_version;
    const bool freeOutput = version >= kV5307FreeOutputFirmware;
    Fra_Stromausgang->setVisible(!freeOutput);
    m_output.frame->setVisible(freeOutput);
    Lbl_Firmware->setVisible(freeOutput);
    if (freeOutput)
        Lbl_Firmware->setText(QStringLiteral("Firmware: ") + nibble_version_text(version));
}

void Frm_5307Einstellen::select_range(int index) {
    qint32& config = shared().instrument.g_config_word;
    config = with_v5307_range(config, kV5307Ranges[static_cast<size_t>(index)].code);
}

void Frm_5307Einstellen::pt100_clicked() {
    const bool pt100 = m_temperature.pt100->isChecked();
    m_temperature.text->setEnabled(!pt100);
    qint32& config = shared().instrument.g_config_word;
    if (pt100)
        config &= ~kV5307ManualTemperature;
    else
        config |= kV5307ManualTemperature;
}

void Frm_5307Einstellen::open_limits() {
    const auto busy = m_busy.enter();
    if (!busy)
        return;
    // The limit dialog comes with the shared dialogs.
}

void Frm_5307Einstellen::program() {
    const auto busy = m_busy.enter();
    if (!busy || !m_loadComplete)
        return;
    m_buttons.program->setEnabled(false);
    {
        ProgramRun run;
        run.unlock();
        run.write(1, shared().instrument.g_config_word);
        run.write(2, m_temperature.field->word());
        run.write(6, m_slope.field->word());
        run.write(5, m_probeFactor.field->word());
        run.write(35, m_output.limit.field->word());
        run.write(38, m_output.min.field->word());
        run.write(39, m_output.max.field->word());
        run.lock();
        run.finish(lang(new_values_programmed()), shared().texts.g_txt_values_programmed);
    }
    m_buttons.program->setEnabled(true);
}
