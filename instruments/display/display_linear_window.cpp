#include "instruments/display/display_linear_window.h"

#include "common/config.h"
#include "common/controls.h"
#include "common/entry_field.h"
#include "common/firmware_version.h"
#include "common/key_preview.h"
#include "common/prompts.h"
#include "common/shared.h"
#include "common/status_lamp.h"
#include "common/status_line.h"
#include "common/wait_cursor.h"
#include "common/window_registry.h"
#include "dialogs/sensor_curves.h"
#include "instruments/display/display_shared.h"
#include "instruments/display/display_words.h"
#include "instruments/display/range_window.h"
#include "link/link.h"
#include "link/measured_value_poll.h"
#include "link/poll_timer.h"

#include <QAction>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QVBoxLayout>
#include <optional>

namespace dw = display_words;

namespace {

const QString kUnlock = QStringLiteral("T8");

} // namespace

DisplayLinearWindow::DisplayLinearWindow(QWidget* owner, DisplayLinearSpec spec)
    : QDialog(owner), ui(new Controls(this)), m_spec(std::move(spec)) {
    build();
}

void DisplayLinearWindow::build() {
    ui->name_window(m_spec.name, {"Programmieren eines Linearbereiches",
                                  "Programming of a linear measuring range"});

    QMenuBar* bar = ui->menu_bar();
    QMenu* file = ui->menu(bar, QStringLiteral("Mnu_Datei"), {"&Datei", "&File"});
    const ConfigurationItems items = configuration_items(ui, file, QStringLiteral("mnu_"));
    mnu_Tabelleoeffnen = items.open;
    mnu_Tabellespeichern = items.save;
    connect(mnu_Tabelleoeffnen, &QAction::triggered, this,
            &DisplayLinearWindow::load_configuration);
    connect(mnu_Tabellespeichern, &QAction::triggered, this,
            &DisplayLinearWindow::save_configuration);

    // Range fields.
    auto* Lbl_Eingang = ui->label(Controls::element(QStringLiteral("Lbl_Eingang"), 0),
                                  {"Eingangssignal:", "Input signal:"});
    auto* Lbl_Ausgang = ui->label(QStringLiteral("Lbl_Ausgang"), {"LED Anzeige:", "LED display:"});
    Txt_WertUE = ui->field(QStringLiteral("Txt_WertUE"));
    Txt_WertOE = ui->field(QStringLiteral("Txt_WertOE"));
    Txt_WertUA = ui->field(QStringLiteral("Txt_WertUA"));
    Txt_WertOA = ui->field(QStringLiteral("Txt_WertOA"));
    Txt_WertUE->setText(QStringLiteral("0.20"));
    Txt_WertOE->setText(QStringLiteral("1.00"));
    Txt_WertUA->setText(QStringLiteral("200"));
    Txt_WertOA->setText(QStringLiteral("1000"));
    for (QLineEdit* f : {Txt_WertUE, Txt_WertOE, Txt_WertUA, Txt_WertOA}) {
        f->setAlignment(Qt::AlignRight);
        f->setMaximumWidth(110);
    }
    Lbl_Anzeige = ui->label(QStringLiteral("Lbl_Anzeige"));

    Fra_Einheit = ui->frame(QStringLiteral("Fra_Einheit"));
    Opt_V = ui->option(QStringLiteral("Opt_V"), "V");
    Opt_mA = ui->option(QStringLiteral("Opt_mA"), "mA");
    Opt_temp = ui->option(QStringLiteral("Opt_temp"), "°C");
    Opt_Hz = ui->option(QStringLiteral("Opt_Hz"), "Hz");
    auto* kinds = new QVBoxLayout(Fra_Einheit);
    for (QRadioButton* o : {Opt_V, Opt_mA, Opt_temp, Opt_Hz}) {
        o->setAutoExclusive(false); // the rules select and clear the options themselves
        kinds->addWidget(o);
    }

    Fra_DP = ui->frame(QStringLiteral("Fra_DP"), {"Dezimalpunkt", "Decimal place"});
    Opt_1P000 = ui->option(QStringLiteral("Opt_1P000"), "X . XXX");
    Opt_10P00 = ui->option(QStringLiteral("Opt_10P00"), "XX . XX");
    Opt_100P0 = ui->option(QStringLiteral("Opt_100P0"), "XXX . X");
    Opt_1000 = ui->option(QStringLiteral("Opt_1000"), "XXXX");
    auto* points = new QGridLayout(Fra_DP);
    points->addWidget(Opt_1P000, 0, 0);
    points->addWidget(Opt_10P00, 0, 1);
    points->addWidget(Opt_100P0, 1, 0);
    points->addWidget(Opt_1000, 1, 1);
    for (QRadioButton* o : {Opt_1P000, Opt_10P00, Opt_100P0, Opt_1000})
        o->setAutoExclusive(false);

    auto* Lbl_Geschwind = ui->label(QStringLiteral("Lbl_Geschwind"),
                                    {"Reaktionszeit Anzeige", "Response time display"});
    auto* Lbl_max = ui->label(QStringLiteral("Lbl_max"), {"schnell", "fast"});
    auto* Lbl_Min = ui->label(QStringLiteral("Lbl_Min"), {"langsam", "slow"});
    Scr_Geschwind = ui->scroll(QStringLiteral("Scr_Geschwind"));
    Scr_Geschwind->setRange(0, 6);
    Scr_Geschwind->setPageStep(1);
    Scr_Geschwind->setMinimumWidth(140);

    auto* Lbl_Bereichsanzeige =
        ui->label(QStringLiteral("Lbl_Bereichsanzeige"), {"Aktueller Bereich:", "Actual range:"});
    Txt_Bereichsanzeige = ui->field(QStringLiteral("Txt_Bereichsanzeige"));
    Txt_Bereichsanzeige->setReadOnly(true);

    auto* Lbl_Aktuelle_Anzeige = ui->label(QStringLiteral("Lbl_Aktuelle_Anzeige"),
                                           {"Aktueller Messwert", "Actual measuring value"});
    Txt_Messwert = ui->field(QStringLiteral("Txt_Messwert"));
    Txt_Messwert->setReadOnly(true);
    Txt_Messwert->setAlignment(Qt::AlignRight);
    Txt_Messwert->setMaximumWidth(130);
    Shp_TX_RX = ui->make<StatusLamp>(QStringLiteral("Shp_TX_RX"));
    auto* Lbl_TxRX = ui->label(QStringLiteral("Lbl_TxRX"), "Rx/Tx");
    Lbl_Firmware = ui->label(QStringLiteral("Lbl_Firmware"));

    But_Programmieren =
        ui->button(QStringLiteral("But_Programmieren"), {"&Programmieren", "&Program"});
    But_Programmieren->setDefault(true);
    But_EEPROM = ui->button(QStringLiteral("But_EEPROM"), {"Einlesen", "Import"},
                            {"Aktuelle Gerätedaten neu einlesen", "Import actual instrument data"});
    But_Grenzwerte =
        ui->button(QStringLiteral("But_Grenzwerte"),
                   {"&Einstellen der Grenzwertkontakte", "&Adjust the limit contacts"});
    But_Strom = ui->button(QStringLiteral("But_Strom"),
                           {"Ein&stellen des Ausgangssignals", "Adjust the output &signal"});
    But_Beenden = ui->button(QStringLiteral("But_Beenden"), {"&Beenden", "E&xit"});

    // Layout: the range on the left, its kind and decimal point on the right.
    auto* range = m_rangeGrid = new QGridLayout;
    range->addWidget(Lbl_Eingang, 0, 0, 1, 3);
    range->addWidget(Txt_WertUE, 1, 0);
    range->addWidget(ui->label(Controls::element(QStringLiteral("Lbl_Bis"), 2), {"bis", "to"}), 1,
                     1, Qt::AlignCenter);
    range->addWidget(Txt_WertOE, 1, 2);
    range->addWidget(Lbl_Ausgang, 2, 0, 1, 3);
    range->addWidget(Txt_WertUA, 3, 0);
    range->addWidget(ui->label(Controls::element(QStringLiteral("Lbl_Bis"), 1), {"bis", "to"}), 3,
                     1, Qt::AlignCenter);
    range->addWidget(Txt_WertOA, 3, 2);
    range->addWidget(Lbl_Anzeige, 4, 0, 1, 3);
    range->setColumnStretch(3, 1);

    auto* options = new QHBoxLayout;
    options->addWidget(Fra_Einheit);
    options->addWidget(Fra_DP);
    auto* right = new QVBoxLayout;
    right->addLayout(options);
    right->addWidget(Lbl_Geschwind);
    auto* speed = new QHBoxLayout;
    speed->addWidget(Lbl_max);
    speed->addWidget(Scr_Geschwind, 1);
    speed->addWidget(Lbl_Min);
    right->addLayout(speed);
    right->addStretch();

    auto* top = new QHBoxLayout;
    top->addLayout(range, 1);
    top->addSpacing(12);
    top->addLayout(right);

    auto* status = new QHBoxLayout;
    status->addWidget(Lbl_Bereichsanzeige);
    status->addWidget(Txt_Bereichsanzeige, 1);

    auto* measured = new QHBoxLayout;
    measured->addWidget(Lbl_Aktuelle_Anzeige);
    measured->addWidget(Txt_Messwert);
    measured->addWidget(Shp_TX_RX);
    measured->addWidget(Lbl_TxRX);
    measured->addStretch();
    measured->addWidget(Lbl_Firmware);

    auto* buttons = new QGridLayout;
    buttons->addWidget(But_Programmieren, 0, 0);
    buttons->addWidget(But_EEPROM, 0, 1);
    buttons->addWidget(But_Beenden, 0, 2);
    buttons->addWidget(But_Grenzwerte, 1, 0, 1, 2);
    buttons->addWidget(But_Strom, 1, 2);

    QVBoxLayout* layout = ui->layout();
    layout->addLayout(top);
    layout->addLayout(status);
    layout->addLayout(measured);
    layout->addStretch();
    layout->addLayout(buttons);

    // Rules of the controls.
    connect(Opt_V, &QRadioButton::clicked, this, [this] { kind_chosen(InputKind::Voltage); });
    connect(Opt_mA, &QRadioButton::clicked, this, [this] { kind_chosen(InputKind::Current); });
    connect(Opt_Hz, &QRadioButton::clicked, this, [this] { kind_chosen(InputKind::Frequency); });
    connect(Opt_temp, &QRadioButton::clicked, this, &DisplayLinearWindow::temperature_chosen);
    connect(Opt_1P000, &QRadioButton::clicked, this, [this] { decimals_chosen(3); });
    connect(Opt_10P00, &QRadioButton::clicked, this, [this] { decimals_chosen(2); });
    connect(Opt_100P0, &QRadioButton::clicked, this, [this] { decimals_chosen(1); });
    connect(Opt_1000, &QRadioButton::clicked, this, [this] { decimals_chosen(0); });
    connect(Scr_Geschwind, &QScrollBar::valueChanged, this, &DisplayLinearWindow::filter_moved);
    for (const Field f : {UE, OE, UA, OA})
        EntryField::watch(field(f), [this, f] { check_field(f); });

    connect(But_Programmieren, &QPushButton::clicked, this, &DisplayLinearWindow::program);
    connect(But_EEPROM, &QPushButton::clicked, this, &DisplayLinearWindow::import_data);
    connect(But_Grenzwerte, &QPushButton::clicked, this, &DisplayLinearWindow::open_limits);
    connect(But_Strom, &QPushButton::clicked, this, &DisplayLinearWindow::open_output);
    connect(But_Beenden, &QPushButton::clicked, this, &DisplayLinearWindow::leave);

    Tmr_Messwert = new PollTimer(this, QStringLiteral("Tmr_Messwert"), kPollMs, [this] { poll(); });
    Tmr_Messwert->set_busy_flag(&m_busy);
    Tmr_Messwert->set_follows_poll_enabled(true);

    KeyPreview::install(this, [this](char letter) { return key(letter); });
}

QLineEdit* DisplayLinearWindow::field(Field which) const {
    switch (which) {
    case UE:
        return Txt_WertUE;
    case OE:
        return Txt_WertOE;
    case UA:
        return Txt_WertUA;
    case OA:
        break;
    }
    return Txt_WertOA;
}

RangeValue& DisplayLinearWindow::value(Field which) {
    return m_range.at(which);
}

void DisplayLinearWindow::show_status(const QString& text) {
    show_line(Txt_Bereichsanzeige, text);
}

void DisplayLinearWindow::show_caption() {
    build_range_text(m_range, shared().options.g_language);
    show_status(m_range.caption);
}

void DisplayLinearWindow::load() {
    shared().instrument.g_poll_enabled = false;
    opening_reads();
    ui->place(600, m_spec.sizeTwips);
    read_device_data();
    prepare_range();
    fill_range_fields();
    link().send_command(kUnlock, Config::write_unlock_word(), 0);
    shared().instrument.g_poll_enabled = true;
    Tmr_Messwert->start();
}

ReadFailure DisplayLinearWindow::status_line() {
    return ReadFailure::status([this](const QString& text) { show_status(text); });
}

void DisplayLinearWindow::read_device_data() {
    DisplayConfigState& d = shared().display;
    WaitCursor hourglass;
    set_limit_words();
    const bool wide = m_spec.wide;
    if (const auto v = read_word_value(dw::kFlags, 0, status_line()))
        m_flags = *v;
    if (const auto v = read_word_value(dw::kOutputMin, 400, ReadFailure::box()))
        shared().output.g_output_min = *v / 100.0;
    if (const auto v = read_word_value(dw::kOutputMax, 2000, ReadFailure::box()))
        shared().output.g_output_max = *v / 100.0;
    const struct {
        int word;
        qint32 demo;
        qint32* into;
    } limits[] = {{dw::kLimit1, 5000, &shared().limits.g_limit1},
                  {dw::kLimit2, 3000, &shared().limits.g_limit2},
                  {dw::kHysteresis1, 5, &shared().limits.g_limit_hyst1},
                  {dw::kHysteresis2, 4, &shared().limits.g_limit_hyst2}};
    for (const auto& limit : limits)
        if (const auto v =
                read_word_value(limit.word, limit.demo, ReadFailure::box(), word_width(wide)))
            *limit.into = *v;
    if (const auto v = read_word_value(dw::kFirmware, 0x210, status_line())) {
        shared().instrument.g_firmware_version = *v;
        Lbl_Firmware->setText(QStringLiteral("Firmware: V") + firmware_version_text(*v));
    }
    read_after_firmware();
    if (const auto v = read_word_value(dw::kFilter, 4, status_line())) {
        shared().instrument.g_display_filter = bounded_power_value(*v);
        set_filter_position(shared().instrument.g_display_filter);
    }
    const int responseWord = dw::response_time_word(shared().instrument.g_firmware_version);
    if (const auto v = read_word_value(responseWord, 4, status_line()))
        shared().limits.g_contact_response_time = bounded_power_value(*v);
    read_after_response_time();
    const struct {
        int word;
        qint32 demo;
        qint32* into;
    } ends[] = {{dw::kTableIn, 0, &m_ends.in0},
                {dw::kTableInLast, 10000, &m_ends.in32},
                {dw::kTableOut, 0, &m_ends.out0},
                {dw::kTableOutLast, 10000, &m_ends.out32}};
    for (const auto& end : ends)
        if (const auto v = read_word_value(end.word, end.demo, status_line(), word_width(wide)))
            *end.into = *v;
    if (const auto v = read_word_value(dw::kFrequencyFullScale, 1000, status_line()))
        d.g_freq_full_scale = *v;
}

void DisplayLinearWindow::set_filter_position(qint32 filter) {
    const int position = filter_position(filter);
    Scr_Geschwind->setValue(position);
    // The bar and the filter agree even when the bar did not move.
    filter_moved(position);
}

void DisplayLinearWindow::filter_moved(int position) {
    shared().instrument.g_display_filter = filter_of_position(position);
}

void DisplayLinearWindow::fill_range_fields() {
    m_range = read_back_range(m_flags, m_ends, shared().display.g_freq_full_scale);
    const bool temperature = m_range.kind == InputKind::Temperature;
    Txt_WertUE->setText(temperature ? QString() : input_field_text(m_range.inMin.value));
    Txt_WertOE->setText(temperature ? QString() : input_field_text(m_range.inMax.value));
    Txt_WertUA->setText(m_range.outMin.text);
    Txt_WertOA->setText(m_range.outMax.text);
    select_decimals(m_range.decimals);
    // The kind is the range's already, so the option loads no default range.
    if (temperature) {
        m_temperatureGuard = true;
        for (QRadioButton* o : {Opt_V, Opt_mA, Opt_Hz})
            o->setChecked(false);
        Opt_temp->setChecked(true);
        m_temperatureGuard = false;
        enable_range_controls(true);
        Txt_WertUE->setEnabled(true);
        Txt_WertOE->setEnabled(true);
        Txt_WertUA->setEnabled(true);
        Txt_WertOA->setEnabled(true);
    } else {
        kind_chosen(m_range.kind);
    }
    show_caption();
    set_filter_position(shared().instrument.g_display_filter);
    range_fields_filled();
}

void DisplayLinearWindow::select_decimals(int decimals) {
    const QRadioButton* chosen = decimals == 3   ? Opt_1P000
                                 : decimals == 2 ? Opt_10P00
                                 : decimals == 1 ? Opt_100P0
                                                 : Opt_1000;
    for (QRadioButton* o : {Opt_1P000, Opt_10P00, Opt_100P0, Opt_1000})
        o->setChecked(o == chosen);
    m_range.decimals = decimals;
    if (decimals == 0)
        shared().temperature.g_temperature_factor = 0.1;
    else if (decimals == 1)
        shared().temperature.g_temperature_factor = 1.0;
}

void DisplayLinearWindow::enable_range_controls(bool temperature) {
    // Two or three decimals do not exist for a temperature.
    Opt_1P000->setEnabled(!temperature);
    Opt_10P00->setEnabled(!temperature);
    mnu_Tabelleoeffnen->setEnabled(true);
    mnu_Tabellespeichern->setEnabled(true);
}

void DisplayLinearWindow::kind_chosen(InputKind kind) {
    Opt_V->setChecked(kind == InputKind::Voltage);
    Opt_mA->setChecked(kind == InputKind::Current);
    Opt_Hz->setChecked(kind == InputKind::Frequency);
    Opt_temp->setChecked(false);
    enable_range_controls(false);
    for (QLineEdit* f : {Txt_WertUE, Txt_WertOE, Txt_WertUA, Txt_WertOA})
        f->setEnabled(true);
    if (choose_kind(m_range, kind, m_rules))
        for (const Field f : {UE, OE, UA, OA})
            field(f)->setText(value(f).text);
    show_caption();
}

void DisplayLinearWindow::temperature_chosen() {
    if (m_busy.busy() || m_temperatureGuard) {
        // The click is not taken: the option shows the kind that stands.
        Opt_temp->setChecked(m_range.kind == InputKind::Temperature);
        return;
    }
    const auto busy = m_busy.enter();
    shared().instrument.g_poll_enabled = false;
    for (QRadioButton* o : {Opt_V, Opt_mA, Opt_Hz})
        o->setChecked(false);
    Opt_temp->setChecked(true);
    // A curve is built for tenths or whole degrees only.
    if (m_range.decimals > 1)
        select_decimals(1);
    enable_range_controls(true);
    m_range.kind = InputKind::Temperature;
    m_range.inMin = {};
    m_range.inMax = {};
    Txt_WertUE->clear();
    Txt_WertOE->clear();
    for (QLineEdit* f : {Txt_WertUE, Txt_WertOE, Txt_WertUA, Txt_WertOA})
        f->setEnabled(false);

    window_registry().show_modal_or_explain(m_spec.temperatureDialog, this);

    // The range of the curve the dialog programmed, its ends in tenths of a degree.
    const qint32 rangeClass = shared().temperature.g_temp_range_class;
    const TempRange shown = temperature_range(rangeClass);
    show_status(temperature_range_text(rangeClass));
    m_range.outMin = RangeValue::of(shown.low * 10, QString::number(shown.low * 10));
    m_range.outMax = RangeValue::of(shown.high * 10, QString::number(shown.high * 10));
    Txt_WertUA->setText(m_range.outMin.text);
    Txt_WertOA->setText(m_range.outMax.text);
    temperature_programmed();
}

void DisplayLinearWindow::decimals_chosen(int decimals) {
    select_decimals(decimals);
    show_caption();
}

void DisplayLinearWindow::check_field(Field which) {
    const bool input = which == UE || which == OE;
    if (input && m_range.kind == InputKind::Temperature)
        return;
    const RangeFieldTexts& texts = range_field_texts();
    if (check_range_field(field(which), value(which), input, m_rules, texts.invalid[which],
                          texts.adjusted[which], Txt_Bereichsanzeige))
        show_caption();
}

void DisplayLinearWindow::poll() {
    const qint32 firmware = shared().instrument.g_firmware_version;
    poll_measured_value(Txt_Messwert, Shp_TX_RX, firmware >= 0x102 && firmware <= 0x999,
                        {"Ab Ver. 1.02", "Hence Ver. 1.02"}, [this] {
                            const std::optional<qint64> value = read_measured();
                            // A failed read leaves the box empty, never a stale number.
                            if (!value || !link().send_command(dw::kCmdDecimals, 0, 2))
                                return QString();
                            return measured_text(*value, shared().link.g_reply_value);
                        });
}

void DisplayLinearWindow::import_data() {
    const auto busy = m_busy.enter();
    if (!busy)
        return;
    const PollingOff polling;
    read_device_data();
}

void DisplayLinearWindow::leave() {
    const auto busy = m_busy.enter();
    if (!busy)
        return;
    shared().instrument.g_poll_enabled = false;
    Tmr_Messwert->stop();
    link().send_command(dw::kCmdEnd, 0, 0);
    accept();
}

bool DisplayLinearWindow::key(char letter) {
    if (letter != 'Q')
        return false;
    window_registry().show_modal_or_explain(QStringLiteral("Frm_5376Firmwarefix"), this);
    return true;
}
