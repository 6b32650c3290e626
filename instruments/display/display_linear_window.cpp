/*
 * Builds the controls of the linear range window, fills them from the instrument and keeps them
 * consistent while the user edits. Construction only makes and connects controls; load() then
 * reads the device words, shows them and starts polling. What is read lands in m_flags, m_ends and
 * the shared state, and fill_range_fields turns that into m_panel.range, the copy the user edits.
 * m_busy is shared by the poll timer and the instrument actions, so that their exchanges do not
 * mix. A read without a value leaves the earlier one standing.
 */
#include "instruments/display/display_linear_window.h"

#include "common/config.h"
#include "common/controls.h"
#include "common/demo_switch.h"
#include "common/firmware_version.h"
#include "common/key_preview.h"
#include "common/link_mode.h"
#include "common/shared.h"
#include "common/wait_cursor.h"
#include "common/window_registry.h"
#include "dialogs/sensor_curves.h"
#include "instruments/display/display_shared.h"
#include "instruments/display/display_words.h"
#include "instruments/display/range_window.h"
#include "link/link.h"
#include "link/measured_value_poll.h"
#include "link/poll_timer.h"
#include "link/program_run.h"
#include "link/run_end.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <optional>

namespace dw = display_words;

namespace {

RangeFieldsLook range_look() {
    return {.speed = {"Lbl_Geschwind", "Lbl_max", "Lbl_Min", "Scr_Geschwind"},
            .speedCaption = {"Reaktionszeit Anzeige", "Response time display"}};
}

} // namespace

// m_panel is built from ui, so ui must stay declared before it in the class. load() is not called
// here: it uses pure virtual hooks, which have no derived body yet while this constructor runs.
// The derived constructor calls it at its end.
DisplayLinearWindow::DisplayLinearWindow(QWidget* owner, DisplayLinearSpec spec)
    : QDialog(owner), ui(new Controls(this)), m_panel(ui, range_look()), m_spec(std::move(spec)) {
    build();
}

// The order matters: lay_out() and connect_rules() use the pointers that the steps before them
// set, and most of those have no initial value in the class.
void DisplayLinearWindow::build() {
    ui->name_window(m_spec.name, {"Programmieren eines Linearbereiches",
                                  "Programming of a linear measuring range"});
    build_menu();
    m_panel.add_range_fields();
    // Opening texts, one for each range field and picked by index_of. They are set before
    // connect_rules() watches the fields, and load() replaces them with the range it shows.
    const char* const opening[] = {"0.20", "1.00", "200", "1000"};
    for (const RangeField f : kRangeFields)
        m_panel.field(f)->setText(QString::fromLatin1(opening[index_of(f)]));
    m_panel.add_options();
    m_panel.add_rows();
    Lbl_TxRX = ui->label(QStringLiteral("Lbl_TxRX"), "Rx/Tx");
    Lbl_Firmware = ui->label(QStringLiteral("Lbl_Firmware"));
    build_buttons();
    lay_out();
    connect_rules();

    // Only made here. It is started as the last step of load(), when the device data the poll
    // depends on, such as the firmware version, have been read.
    Tmr_Messwert = m_panel.make_poll(this, kPollMs, &m_busy, [this] { poll(); });
    KeyPreview::install(this, [this](char letter) { return key(letter); });
}

// Both entries are kept as members because enable_range_controls() switches them on later.
void DisplayLinearWindow::build_menu() {
    const ConfigurationItems items = configuration_menu(ui, QStringLiteral("mnu_"));
    mnu_Tabelleoeffnen = items.open;
    mnu_Tabellespeichern = items.save;
    connect(mnu_Tabelleoeffnen, &QAction::triggered, this,
            &DisplayLinearWindow::load_configuration);
    connect(mnu_Tabellespeichern, &QAction::triggered, this,
            &DisplayLinearWindow::save_configuration);
}

void DisplayLinearWindow::build_buttons() {
    But_Programmieren =
        ui->button(QStringLiteral("But_Programmieren"), {"&Programmieren", "&Program"});
    // In a QDialog the default button answers Enter, so Enter in a range field starts programming.
    But_Programmieren->setDefault(true);
    But_EEPROM = ui->button(QStringLiteral("But_EEPROM"), {"Einlesen", "Import"},
                            {"Aktuelle Gerätedaten neu einlesen", "Import actual instrument data"});
    But_Grenzwerte =
        ui->button(QStringLiteral("But_Grenzwerte"),
                   {"&Einstellen der Grenzwertkontakte", "&Adjust the limit contacts"});
    But_Strom = ui->button(QStringLiteral("But_Strom"),
                           {"Ein&stellen des Ausgangssignals", "Adjust the output &signal"});
    But_Beenden = ui->button(QStringLiteral("But_Beenden"), {"&Beenden", "E&xit"});
}

// Only arranges what build() has made already. m_rangeGrid is kept as a member so that a derived
// window can add its own rows to it.
void DisplayLinearWindow::lay_out() {
    // The range on the left, its kind, decimal point and speed on the right.
    m_rangeGrid = m_panel.range_grid();
    auto* right = new QVBoxLayout;
    right->addLayout(m_panel.frames_row());
    right->addWidget(m_panel.speedLabel);
    right->addLayout(m_panel.speed_row());
    right->addStretch();

    auto* top = new QHBoxLayout;
    top->addLayout(m_rangeGrid, 1);
    top->addSpacing(12);
    top->addLayout(right);

    // The panel's row with the measured value is extended by the transfer label and, pushed to the
    // right edge by the stretch, the firmware label.
    QHBoxLayout* measured = m_panel.measured_row();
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
    m_panel.add_lower_rows(layout, measured, buttons);
}

// Connects the controls to their rules and actions. The temperature option has its own slot
// because it opens a dialog, while the other kinds only change the fields through kind_chosen().
void DisplayLinearWindow::connect_rules() {
    // A temperature range is chosen with its curve.
    connect(m_panel.Opt_temp, &QRadioButton::clicked, this,
            &DisplayLinearWindow::temperature_chosen);
    m_panel.on_choices(
        this, [this](InputKind kind) { kind_chosen(kind); },
        [this](int decimals) { decimals_chosen(decimals); });
    m_panel.watch_fields([this](RangeField f) { m_panel.check_field(f); });

    connect(But_Programmieren, &QPushButton::clicked, this, &DisplayLinearWindow::program);
    connect(But_EEPROM, &QPushButton::clicked, this, &DisplayLinearWindow::import_data);
    connect(But_Grenzwerte, &QPushButton::clicked, this, &DisplayLinearWindow::open_limits);
    connect(But_Strom, &QPushButton::clicked, this, &DisplayLinearWindow::open_output);
    connect(But_Beenden, &QPushButton::clicked, this, &DisplayLinearWindow::leave);
}

// Runs once at the end of a derived constructor. Polling stays disabled until the reads are
// through. prepare_range() comes after read_device_data(), so it can use the values read, and
// before fill_range_fields(), which shows them.
void DisplayLinearWindow::load() {
    shared().instrument.g_poll_enabled = false;
    opening_reads();
    ui->place(600, m_spec.sizeTwips);
    read_device_data();
    prepare_range();
    // Offline the words read are no instrument's: demo values, or without a
    // port 0, which is no range at all. The fields then start from the demo
    // values' range (0 to 1 V onto 0 to 10000) in either case, a range to
    // edit, and the status line does not name it the instrument's.
    const bool offline = link_offline();
    if (offline)
        m_ends = {};
    fill_range_fields();
    if (offline)
        show_status(read_back_text({}));
    // The unlock goes out while polling is still disabled, so no poll frame comes between it and
    // the reads before it.
    link().send_command(kUnlockCommand, Config::write_unlock_word(), 0);
    shared().instrument.g_poll_enabled = true;
    Tmr_Messwert->start();
}

// The returned object holds this window's pointer and must not outlive the window.
ReadFailure DisplayLinearWindow::status_line() {
    return ReadFailure::status([this](const QString& text) { show_status(text); });
}

// Reads the settings word by word into m_flags, m_ends and the shared state. The second argument
// of each read is its demo value. Apart from the filter and the firmware label nothing is shown
// here: the range fields change only when the caller runs fill_range_fields(), as load() does and
// import_data() does not.
void DisplayLinearWindow::read_device_data() {
    DisplayConfigState& d = shared().display;
    WaitCursor hourglass;
    set_limit_words();
    const bool wide = m_spec.wide;
    if (const auto v = read_word_value(dw::kFlags, 0, status_line()))
        m_flags = *v;
    // The output words hold hundredths: the demo values 400 and 2000 become 4.0 and 20.0. Dividing
    // by 100.0 keeps the fraction.
    if (const auto v = read_word_value(dw::kOutputMin, 400, ReadFailure::box()))
        shared().output.g_output_min = *v / 100.0;
    if (const auto v = read_word_value(dw::kOutputMax, 2000, ReadFailure::box()))
        shared().output.g_output_max = *v / 100.0;
    // Limits and hystereses are read in the width the spec gives, as 32-bit words when wide is
    // set. The words read singly around them do not depend on it.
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
    // The version has one hex digit for each decimal digit, so 0x210 stands for 2.10. It must be
    // read before the hook and the response time below, which may depend on it.
    if (const auto v = read_word_value(dw::kFirmware, 0x210, status_line())) {
        shared().instrument.g_firmware_version = *v;
        Lbl_Firmware->setText(firmware_label_text(QStringLiteral("Firmware: "), *v));
    }
    read_after_firmware();
    if (const auto v = read_word_value(dw::kFilter, 4, status_line())) {
        // The word is bounded before it is stored, so the panel and a later program() both work
        // with the bounded value.
        shared().instrument.g_display_filter = bounded_power_value(*v);
        m_panel.set_filter(shared().instrument.g_display_filter);
    }
    // Which word holds the response time depends on the firmware. If the version could not be
    // read, the version already in the shared state decides.
    const int responseWord = dw::response_time_word(shared().instrument.g_firmware_version);
    if (const auto v = read_word_value(responseWord, 4, status_line()))
        shared().limits.g_contact_response_time = bounded_power_value(*v);
    read_after_response_time();
    // Of the 33 points in each table only the first and the last are read, as the two ends are
    // enough to describe a straight line.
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

// Rebuilds the edited range from m_flags, m_ends and the shared frequency full scale, so callers
// must set all three first. Any edits in the fields are replaced.
void DisplayLinearWindow::fill_range_fields() {
    RangeEdit& range = m_panel.range;
    range = read_back_range(m_flags, m_ends, shared().display.g_freq_full_scale);
    const bool temperature = range.kind == InputKind::Temperature;
    // A temperature range is described by its curve and has no input ends to show, so both input
    // fields stay blank.
    m_panel.field(RangeField::InputMin)
        ->setText(temperature ? QString() : input_field_text(range.inMin.value));
    m_panel.field(RangeField::InputMax)
        ->setText(temperature ? QString() : input_field_text(range.inMax.value));
    m_panel.field(RangeField::DisplayMin)->setText(range.outMin.text);
    m_panel.field(RangeField::DisplayMax)->setText(range.outMax.text);
    select_decimals(range.decimals);
    // The kind is the range's already, so the option loads no default range.
    if (temperature) {
        // While the guard is set, temperature_chosen() returns early, so showing a temperature
        // range that was read does not open the temperature dialog.
        m_temperatureGuard = true;
        m_panel.show_kind(InputKind::Temperature);
        m_panel.Opt_temp->setChecked(true);
        m_temperatureGuard = false;
        enable_range_controls(true);
        m_panel.enable_fields(true);
    } else {
        kind_chosen(range.kind);
    }
    m_panel.show_caption();
    m_panel.set_filter(shared().instrument.g_display_filter);
    range_fields_filled();
}

// Also keeps the shared temperature factor in step: 0.1 without decimals, 1.0 with one. Two or
// three decimals leave the factor as it was, since no temperature range uses them.
void DisplayLinearWindow::select_decimals(int decimals) {
    m_panel.select_decimals(decimals);
    if (decimals == 0)
        shared().temperature.g_temperature_factor = 0.1;
    else if (decimals == 1)
        shared().temperature.g_temperature_factor = 1.0;
}

void DisplayLinearWindow::enable_range_controls(bool temperature) {
    // Two or three decimals do not exist for a temperature.
    m_panel.decimals_option(3)->setEnabled(!temperature);
    m_panel.decimals_option(2)->setEnabled(!temperature);
    // The File entries are enabled for either kind; the argument decides only about the decimals.
    mnu_Tabelleoeffnen->setEnabled(true);
    mnu_Tabellespeichern->setEnabled(true);
}

// Runs for a user's choice and for a range just read. The fields are rewritten only when
// choose_kind() reports a change to the range, so a range that already has this kind keeps its
// values.
void DisplayLinearWindow::kind_chosen(InputKind kind) {
    m_panel.show_kind(kind);
    enable_range_controls(false);
    m_panel.enable_fields(true);
    if (choose_kind(m_panel.range, kind, m_panel.rules))
        m_panel.show_fields();
    m_panel.show_caption();
}

// Switches the range to temperature, lets the modal dialog program a curve and then shows that
// curve's ends. The dialog hands its result back through g_temp_range_class.
void DisplayLinearWindow::temperature_chosen() {
    RangeEdit& range = m_panel.range;
    if (m_busy.busy() || m_temperatureGuard) {
        // The click is not taken: the option shows the kind that stands.
        m_panel.Opt_temp->setChecked(range.kind == InputKind::Temperature);
        return;
    }
    // Held until the method returns, so the window counts as busy for as long as the dialog is
    // open.
    const auto busy = m_busy.enter();
    shared().instrument.g_poll_enabled = false;
    m_panel.show_kind(InputKind::Temperature);
    m_panel.Opt_temp->setChecked(true);
    // A curve is built for tenths or whole degrees only.
    if (range.decimals > 1)
        select_decimals(1);
    enable_range_controls(true);
    // Set directly and not through choose_kind(), which may load a default range for a new kind.
    range.kind = InputKind::Temperature;
    range.inMin = {};
    range.inMax = {};
    m_panel.field(RangeField::InputMin)->clear();
    m_panel.field(RangeField::InputMax)->clear();
    m_panel.enable_fields(false);

    window_registry().show_modal_or_explain(m_spec.temperatureDialog, this);

    // The range of the curve the dialog programmed, its ends in tenths of a degree.
    const qint32 rangeClass = shared().temperature.g_temp_range_class;
    const TempRange shown = temperature_range(rangeClass);
    show_status(temperature_range_text(rangeClass));
    // A curve from 0 to 100 degrees gives 0 and 1000 here.
    range.outMin = RangeValue::of(shown.low * 10, QString::number(shown.low * 10));
    range.outMax = RangeValue::of(shown.high * 10, QString::number(shown.high * 10));
    m_panel.field(RangeField::DisplayMin)->setText(range.outMin.text);
    m_panel.field(RangeField::DisplayMax)->setText(range.outMax.text);
    temperature_programmed();
}

void DisplayLinearWindow::decimals_chosen(int decimals) {
    select_decimals(decimals);
    m_panel.show_caption();
}

// Shows the measured value if the firmware lies between 1.02 and 9.99, coded 0x102 to 0x999.
// Outside that range the text about the needed version is handed over for display.
void DisplayLinearWindow::poll() {
    const qint32 firmware = shared().instrument.g_firmware_version;
    poll_measured_value(m_panel.Txt_Messwert, m_panel.Shp_TX_RX,
                        firmware >= 0x102 && firmware <= 0x999, {"Ab Ver. 1.02", "Hence Ver. 1.02"},
                        [this] {
                            const std::optional<qint64> value = read_measured();
                            // A failed read leaves the box empty, never a stale number.
                            if (!value || !link().send_command(dw::kCmdDecimals, 0, 2))
                                return QString();
                            // g_reply_value now holds the answer to the decimals command just
                            // sent. No other command may go between the two, or the point would be
                            // placed by a foreign reply.
                            return measured_text(*value, shared().link.g_reply_value);
                        });
}

void DisplayLinearWindow::import_data() {
    const auto busy = PollingRun::enter(m_busy);
    if (!busy)
        return;
    // Made before the read so that it can tell whether demo mode was chosen during it.
    const DemoSwitchWatch demo;
    read_device_data();
    // Online the fields keep what they show; offline nothing was read.
    if (demo.switched())
        show_status(demo_chosen_text(RunKind::Read));
    else if (link_offline())
        show_status(offline_run_text(RunKind::Read));
}

void DisplayLinearWindow::leave() {
    leave_range_window(this, m_busy, Tmr_Messwert);
}

// Returns true only for Q, the one letter this window takes.
bool DisplayLinearWindow::key(char letter) {
    if (letter != 'Q')
        return false;
    window_registry().show_modal_or_explain(QStringLiteral("Frm_5376Firmwarefix"), this);
    return true;
}
