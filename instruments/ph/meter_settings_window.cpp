/*
 * Provides the common frame of the pH/rH settings windows: temperature row, mode choice, measured
 * value and buttons. A derived window lays these parts out, reads its words and then reports to
 * finish_load(), which decides whether programming and the limit dialog are offered. What is
 * written, and which limits exist, comes from the derived class through write_values(), limits()
 * and offers_limits(). The busy guard keeps opening the limits and programming from overlapping.
 */
#include "instruments/ph/meter_settings_window.h"

#include "common/controls.h"
#include "common/link_mode.h"
#include "common/status_lamp.h"
#include "common/window_host.h"
#include "dialogs/frm_grenzwerte.h"
#include "link/load_reads.h"
#include "link/program_run.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

MeterSettingsWindow::MeterSettingsWindow(QWidget* owner, const QString& name, const TextPair& title)
    : QDialog(owner), ui(new Controls(this)) {
    ui->name_window(name, title);
    m_temperature = make_temperature_row(ui, meter_temperature_rule());
    m_buttons = make_settings_buttons(
        ui, true,
        {.limits = QStringLiteral("But_GWEinstellen"), .quit = QStringLiteral("But_Beenden")});
    // Nothing is written before the load has read what it writes back.
    m_buttons.limits->setEnabled(false);
    m_buttons.program->setEnabled(false);
    connect(m_buttons.limits, &QPushButton::clicked, this, &MeterSettingsWindow::open_limits);
    connect(m_buttons.program, &QPushButton::clicked, this, &MeterSettingsWindow::program);
}

QGroupBox* MeterSettingsWindow::make_mode_frame() {
    QGroupBox* frame = ui->frame(QStringLiteral("Fra_Bereich"), {"Bereich", "Range"});
    Opt_mV = ui->option(QStringLiteral("Opt_mV"), "mV (Redox)");
    Opt_pH = ui->option(QStringLiteral("Opt_pH"), "pH");
    auto* options = new QVBoxLayout(frame);
    options->addWidget(Opt_mV);
    options->addWidget(Opt_pH);
    return frame;
}

QLayout* MeterSettingsWindow::measured_value_column() {
    QLabel* caption = ui->label(QStringLiteral("Lbl_Aktuelle_Anzeige"),
                                {"Aktueller Messwert", "Actual measuring value"});
    Txt_Messwert = ui->field(QStringLiteral("Txt_Messwert"));
    Txt_Messwert->setReadOnly(true);
    // The field only displays the value, so it is also left out of the tab order and cannot take
    // the focus from an entry field.
    Txt_Messwert->setFocusPolicy(Qt::NoFocus);
    Shp_TX_RX = ui->make<StatusLamp>(QStringLiteral("Shp_TX_RX"));
    QLabel* lamp = ui->label(QStringLiteral("Lbl_TxRX"), "Rx/Tx");
    auto* value = new QHBoxLayout;
    value->addWidget(Txt_Messwert, 1);
    value->addWidget(Shp_TX_RX);
    value->addWidget(lamp);
    auto* column = new QVBoxLayout;
    column->addWidget(caption);
    column->addLayout(value);
    return column;
}

QLayout* MeterSettingsWindow::button_row() const {
    return m_buttons.row();
}

void MeterSettingsWindow::finish_load(const LoadReads& reads) {
    // One failed read is enough to keep both buttons off, since programming could otherwise write
    // back a word that was never read.
    m_loadComplete = reads.complete();
    m_buttons.program->setEnabled(m_loadComplete);
    // Offline the words that tell the instrument's options are demo values:
    // they refuse the limit dialog to no instrument.
    m_buttons.limits->setEnabled(m_loadComplete && (link_offline() || offers_limits()));
}

void MeterSettingsWindow::open_limits() {
    // The measured-value poll stays out while the dialog is open.
    const auto busy = m_busy.enter();
    // The load is checked here as well as through the button state, so the rule also holds for a
    // call that does not come from a click.
    if (!busy || !m_loadComplete)
        return;
    // The limits are read before the dialog is created, so that it can start from what the
    // instrument holds.
    read_meter_limits(limits());
    window_host().showModal(new Frm_Grenzwerte(this));
}

void MeterSettingsWindow::program() {
    const auto busy = m_busy.enter();
    if (!busy || !m_loadComplete)
        return;
    // The lambda defers write_values() until program_settings() supplies the run, so the derived
    // class only says what to write.
    program_settings(m_buttons.program, [this](ProgramRun& run) { write_values(run); });
}
