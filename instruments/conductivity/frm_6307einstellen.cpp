#include "instruments/conductivity/frm_6307einstellen.h"

#include "common/controls.h"
#include "common/entry_rules.h"
#include "common/shared.h"
#include "common/texts.h"
#include "instruments/conductivity/settings_fields.h"
#include "instruments/conductivity/v6307_ranges.h"
#include "link/link.h"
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

Frm_6307Einstellen::Frm_6307Einstellen(QWidget* owner) : QDialog(owner), ui(new Controls(this)) {
    build();
    ui->place(600);
    load();
}

void Frm_6307Einstellen::build() {
    ui->name_window(QStringLiteral("Frm_6307Einstellen"),
                    {"V6307/R6573 Einstellen", "V6307/R6573 User adjustment"});

    Fra_Zellkonstante = ui->frame(QStringLiteral("Fra_Zellkonstante"), {"Zellkonstante", "Cell"});
    auto* cells = new QVBoxLayout(Fra_Zellkonstante);
    for (size_t i = 0; i < kV6307CellConstants.size(); ++i) {
        const V6307Choice& c = kV6307CellConstants[i];
        m_cellOptions[i] = ui->option(QString::fromLatin1(c.option), c.caption);
        ui->on_click(m_cellOptions[i], [this, code = c.code] { select_cell_constant(code); });
        cells->addWidget(m_cellOptions[i]);
    }
    Fra_Bereich = ui->frame(QStringLiteral("Fra_Bereich"), {"Bereich", "Range"});
    auto* ranges = new QVBoxLayout(Fra_Bereich);
    for (size_t i = 0; i < kV6307Ranges.size(); ++i) {
        const V6307Choice& r = kV6307Ranges[i];
        m_rangeOptions[i] = ui->option(QString::fromLatin1(r.option), r.caption);
        ui->on_click(m_rangeOptions[i], [this, code = r.code] { select_range(code); });
        ranges->addWidget(m_rangeOptions[i]);
    }

    m_temperature = make_temperature_row(ui);
    ui->on_click(m_temperature.pt100, [this] { pt100_clicked(); });
    m_slope = make_slope_row(ui);
    m_probeFactor = make_probe_factor_row(ui);
    // The output is limited above its maximum at the earliest.
    m_output = make_current_output_rows(ui, [this] { return shown_output_max(); });
    m_temperature.text->setText(QStringLiteral("25.0"));
    m_slope.text->setText(QStringLiteral("2.25"));
    m_probeFactor.text->setText(QStringLiteral("1.000"));
    m_output.limit.text->setText(QStringLiteral("20.00"));
    Lbl_Firmware = ui->label(QStringLiteral("Lbl_Firmware"), "Firmware:");

    m_buttons = make_settings_buttons(ui, true);
    connect(m_buttons.limits, &QPushButton::clicked, this, &Frm_6307Einstellen::open_limits);
    connect(m_buttons.program, &QPushButton::clicked, this, &Frm_6307Einstellen::program);
    connect(m_buttons.quit, &QPushButton::clicked, this, &Frm_6307Einstellen::quit);

    auto* choices = new QVBoxLayout;
    choices->addWidget(Fra_Zellkonstante);
    choices->addWidget(Fra_Bereich);
    choices->addStretch();
    auto* values = new QGridLayout;
    m_temperature.add_to(values, 0);
    values->addWidget(m_temperature.pt100, 0, 2);
    m_slope.add_to(values, 1);
    m_probeFactor.add_to(values, 2);
    m_output.add_to(values, 3);
    values->addWidget(Lbl_Firmware, 6, 0, 1, 3);
    values->setRowStretch(7, 1);
    auto* top = new QHBoxLayout;
    top->addLayout(choices);
    top->addSpacing(12);
    top->addLayout(values);
    QVBoxLayout* layout = ui->layout();
    layout->addLayout(top);
    layout->addLayout(m_buttons.row());
}

void Frm_6307Einstellen::load() {
    InstrumentState& instrument = shared().instrument;
    LoadReads reads;

    if (reads.read_only(0, 0))
        m_deviceType = shared().link.g_reply_value;
    else
        LoadReads::tell_failure();

    m_optionWord = reads.read(39, 0);
    if (const int range = v6307_range_code(m_optionWord); range >= 1 && range <= 6)
        ui->set_checked(m_rangeOptions[static_cast<size_t>(range - 1)], true);

    if (const int cell = v6307_cell_constant(reads.read(60, 0)); cell != 0) {
        ui->set_checked(m_cellOptions[static_cast<size_t>(cell - 1)], true);
    } else {
        ui->set_checked(m_rangeOptions[kV6307DefaultRange - 1], true);
        ui->set_checked(m_cellOptions[kV6307DefaultCellConstant - 1], true);
        m_optionWord = with_v6307_range(m_optionWord, kV6307DefaultRange);
        m_cellConstant = kV6307DefaultCellConstant;
    }

    m_temperature.field->load(loaded_temperature(reads.read(129, 250)));
    const bool manual = m_optionWord & kV6307ManualTemperature;
    ui->set_checked(m_temperature.pt100, !manual);
    m_temperature.text->setEnabled(manual);

    m_slope.field->load(loaded_value(reads.read(128, 225), 0, 800, 100.0));
    m_probeFactor.field->load(loaded_value(reads.read(130, 1010), 500, 1500, 1000.0));
    m_output.limit.field->load(loaded_value(reads.read(131, 2000), 0, 2200, 100.0));
    m_output.min.field->load(loaded_value(reads.read(21, 400), 0, 2100, 100.0));
    m_output.max.field->load(loaded_value(reads.read(22, 2000), 0, 2100, 100.0));

    if (reads.read_only(24, 517))
        instrument.g_firmware_version = shared().link.g_reply_value;

    m_loadComplete = reads.complete();
    m_buttons.program->setEnabled(m_loadComplete);
}

int Frm_6307Einstellen::selected_range() const {
    for (size_t i = 0; i < m_rangeOptions.size(); ++i)
        if (m_rangeOptions[i]->isChecked())
            return kV6307Ranges[i].code;
    return 0;
}

void Frm_6307Einstellen::select_range(int code) {
    m_optionWord = with_v6307_range(m_optionWord, code);
}

void Frm_6307Einstellen::select_cell_constant(int code) {
    m_cellConstant = code;
    const int range = selected_range();
    if (range != 0 && !v6307_range_allowed(code, range))
        ui->set_checked(m_rangeOptions[static_cast<size_t>(v6307_replacement_range(code) - 1)],
                        true);
    for (size_t i = 0; i < m_rangeOptions.size(); ++i)
        m_rangeOptions[i]->setEnabled(v6307_range_allowed(code, kV6307Ranges[i].code));
}

void Frm_6307Einstellen::pt100_clicked() {
    const bool pt100 = m_temperature.pt100->isChecked();
    m_temperature.text->setEnabled(!pt100);
    if (pt100)
        m_optionWord &= ~kV6307ManualTemperature;
    else
        m_optionWord |= kV6307ManualTemperature;
}

double Frm_6307Einstellen::shown_output_max() const {
    return parse_number(m_output.max.text->text()).value_or(m_output.max.field->value());
}

void Frm_6307Einstellen::open_limits() {
    const auto busy = m_busy.enter();
    if (!busy)
        return;
    // The limit dialog comes with the shared dialogs.
}

void Frm_6307Einstellen::program() {
    const auto busy = m_busy.enter();
    if (!busy || !m_loadComplete)
        return;
    m_buttons.program->setEnabled(false);
    {
        ProgramRun run;
        run.unlock();
        run.write(39, m_optionWord);
        run.write(60, m_cellConstant);
        run.write(129, m_temperature.field->word());
        run.write(128, m_slope.field->word());
        run.write(130, m_probeFactor.field->word());
        run.write(131, m_output.limit.field->word());
        run.write(21, m_output.min.field->word());
        run.write(22, m_output.max.field->word());
        run.lock();
        run.finish(lang(new_values_programmed()), shared().texts.g_txt_values_programmed);
    }
    m_buttons.program->setEnabled(true);
}

void Frm_6307Einstellen::quit() {
    const auto busy = m_busy.enter();
    if (!busy)
        return;
    // Ends the change that the instrument menu opened.
    link().send_command(QStringLiteral("T7"), 0, 0);
    close();
}
