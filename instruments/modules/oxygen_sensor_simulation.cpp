/*
 * Plays an oxygen sensor on the bus or sends one "G100" as master. The entry boxes write oxygen
 * value, temperature and sensor type into the shared bus state, independently of whether the
 * simulation is on. Switching on sets the module addresses, claims the bus and opens the port;
 * switching off releases the claim before the port is reopened at 19200 baud. Both roles share one
 * session and one pair of bus addresses, so the last action decides who the program is on the bus.
 */
#include "instruments/modules/oxygen_sensor_simulation.h"

#include "common/controls.h"
#include "common/entry_checks.h"
#include "common/entry_field.h"
#include "common/numbers.h"
#include "common/shared.h"
#include "common/status_lamp.h"
#include "common/wait_cursor.h"
#include "link/halvik_frame.h"
#include "link/halvik_port.h"
#include "link/halvik_trace.h"
#include "link/port_mode.h"
#include "link/serial_port.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

constexpr int kO2Position = 8;
constexpr int kTmPosition = 12;
// The fallbacks stand a second time as box texts in take_o2 and take_tm; change both together, or
// the box shows something other than what is stored.
constexpr float kO2Fallback = 20.95f;
constexpr float kTmFallback = 25.0f;
constexpr int kRequestThreshold = 10; // a request without data

// Gives a reference into the shared G100 block, so an assignment changes the stored answer at
// once. The position is not checked.
float& block(int position) {
    return shared().bus.g_halvik_block_g100.values[position];
}

} // namespace

OxygenSensorSimulation::OxygenSensorSimulation(Controls* ui, QWidget* window) : QObject(window) {
    m_frame = ui->frame(QStringLiteral("Fra_O2Sensor"));
    auto* grid = new QGridLayout(m_frame);
    grid->addWidget(ui->label(QStringLiteral("Lbl_O2Sensor"), "O2 Sensor steuern:"), 0, 0, 1, 3);
    But_Test = ui->button(QStringLiteral("But_Test"), "Sensor ein");
    But_TestOff = ui->button(QStringLiteral("But_TestOff"), "Sensor aus");
    Shape1 = ui->make<StatusLamp>(QStringLiteral("Shape1"));
    Shape2 = ui->make<StatusLamp>(QStringLiteral("Shape2"));
    grid->addWidget(But_Test, 1, 0);
    grid->addWidget(Shape1, 1, 1);
    grid->addWidget(But_TestOff, 2, 0);
    grid->addWidget(Shape2, 2, 1);

    QGroupBox* values = ui->frame(QStringLiteral("Frm_Valueselect"), "Wert O2_Value_O2GAS");
    auto* valueGrid = new QGridLayout(values);
    const struct {
        const char* option;
        const char* caption;
        const char* box;
        const char* initial;
    } rows[4] = {
        {"Opt_1", "Wert Nr. 1 = ", "Txt_O2VAL", "2.095"},
        {"Opt_2", "Wert Nr. 2 =", "Txt_O2Val2", "20.95"},
        {"Opt_3", "Wert Nr. 3 = ", "Txt_O2Val3", "209.5"},
        {"Opt_4", "Wert Nr. 4 =", "Txt_O2Val4", "20.95"},
    };
    // Index i ties option, box and take_o2 argument together: Opt_4 is index 3, the one with the
    // wider range in take_o2.
    for (int i = 0; i < 4; ++i) {
        m_options[i] = ui->option(QString::fromUtf8(rows[i].option), rows[i].caption);
        m_o2[i] = ui->field(QString::fromUtf8(rows[i].box));
        m_o2[i]->setText(QString::fromUtf8(rows[i].initial));
        valueGrid->addWidget(m_options[i], i, 0);
        valueGrid->addWidget(m_o2[i], i, 1);
        // A click on an option takes the value from the box beside it, so the four boxes act as
        // presets for a single position in the block.
        ui->on_click(m_options[i], [this, i] { take_o2(i); });
    }
    grid->addWidget(values, 3, 0, 1, 3);

    Txt_Tm = ui->field(QStringLiteral("Txt_Tm"));
    Txt_Tm->setText(QStringLiteral("25.0"));
    Txt_Sensor_Type = ui->field(QStringLiteral("Txt_Sensor_Type"));
    Txt_Sensor_Type->setText(QStringLiteral("1"));
    grid->addWidget(ui->label(QStringLiteral("Lbl_Tm"), "Wert Tm[C]:"), 4, 0);
    grid->addWidget(Txt_Tm, 4, 1);
    grid->addWidget(ui->label(QStringLiteral("Lbl_SensorType"), "Angeschl. Sensortyp:"), 5, 0);
    grid->addWidget(Txt_Sensor_Type, 5, 1);
    But_Send = ui->button(QStringLiteral("But_Send"), "G100");
    grid->addWidget(But_Send, 6, 0);
    grid->setRowStretch(7, 1);

    connect(But_Test, &QPushButton::clicked, this, &OxygenSensorSimulation::sensor_on);
    connect(But_TestOff, &QPushButton::clicked, this, &OxygenSensorSimulation::sensor_off);
    connect(But_Send, &QPushButton::clicked, this, &OxygenSensorSimulation::send_g100);
    // Only the first box is also watched; the other three reach the block through a click on their
    // option.
    EntryField::watch(m_o2[0], [this] { take_o2(0); });
    EntryField::watch(Txt_Tm, [this] { take_tm(); });
    // Connected after the initial "1" is set, so building the window does not write the status
    // byte.
    connect(Txt_Sensor_Type, &QLineEdit::textChanged, this,
            [this] { EntryField::run_nested([this] { take_type(); }); });
}

void OxygenSensorSimulation::show_side(bool simulating) {
    // Until the first switch both lamps keep their unlit design colour; from
    // then on the side not active shows red.
    for (StatusLamp* lamp : {Shape1, Shape2})
        lamp->set_dark_color(kLampRed);
    Shape1->set_lit(simulating);
    Shape2->set_lit(!simulating);
}

void OxygenSensorSimulation::claim_bus() {
    // A fresh claim: the earlier one may have been ended by a port reopened
    // in between, and must not end this one when it goes.
    m_session.reset();
    m_session.emplace();
}

void OxygenSensorSimulation::sensor_on() {
    const WaitCursor hourglass;
    BusState& bus = shared().bus;
    // Own and peer address are the reverse of those in send_g100: here the program is the module
    // and the master asks.
    bus.g_halvik_own_address = kHalvikModule;
    bus.g_halvik_peer_address = kHalvikMaster;
    claim_bus();
    // The simulation waits on a port that did not open, as the bus state says.
    open_halvik_port();
    // Comes after the opening because the threshold belongs to the port object, which may be
    // missing if the opening failed. The lamps change in either case: they show the chosen role,
    // not the state of the port.
    if (has_serial_port())
        serial_port().setReceiveThreshold(kRequestThreshold);
    show_side(true);
}

bool OxygenSensorSimulation::sensor_off() {
    // There is no session if neither sensor_on nor send_g100 has run; the port is reopened all the
    // same. The claim is given up first, so that it no longer holds the line when the settings
    // change.
    if (m_session)
        m_session->release();
    // The result is kept so that the lamps switch even when the port did not reopen.
    const bool reopened = reopen_port_or_tell(kSettings19200);
    show_side(false);
    return reopened;
}

void OxygenSensorSimulation::send_g100() {
    const WaitCursor hourglass;
    claim_bus();
    if (!open_halvik_port())
        return; // nothing goes out on a port that did not open
    BusState& bus = shared().bus;
    // Set only once the port is open, so a failed opening leaves the earlier addresses in place.
    // They stay on master after the request, until sensor_on or another user of the bus sets them.
    bus.g_halvik_own_address = kHalvikMaster;
    bus.g_halvik_peer_address = kHalvikModule;
    send_halvik_request("G100", kHalvikMinLength);
}

void OxygenSensorSimulation::take_o2(int option) {
    QLineEdit* box = m_o2[option];
    EntryValue text = box->text();
    // The fourth box allows up to 1500, the others 1000: an entry of 1200 is kept under Opt_4 but
    // replaced by 20.95 under Opt_1.
    const double high = option == 3 ? 1500 : 1000;
    if (in_range(text, 0, high)) {
        const double value = entry_number(text);
        // The block takes the parsed number, not the text formatted for the box, so the display
        // format does not limit the stored value.
        block(kO2Position) = static_cast<float>(value);
        box->setText(format_pattern(value, QStringLiteral("0.000")));
    } else {
        block(kO2Position) = kO2Fallback;
        box->setText(QStringLiteral("20.95"));
    }
}

// Works like take_o2 with limits of -20 and 130: an entry of 140 stores 25 and shows "25.0".
void OxygenSensorSimulation::take_tm() {
    EntryValue text = Txt_Tm->text();
    if (in_range(text, -20, 130)) {
        const double value = entry_number(text);
        block(kTmPosition) = static_cast<float>(value);
        Txt_Tm->setText(format_pattern(value, QStringLiteral("0.0")));
    } else {
        block(kTmPosition) = kTmFallback;
        Txt_Tm->setText(QStringLiteral("25.0"));
    }
}

void OxygenSensorSimulation::take_type() {
    EntryValue text = Txt_Sensor_Type->text();
    // Doubles as the value for an entry out of range, so 9 gives type 1. Halves go to the even
    // neighbour: 2.5 becomes 2.
    qint64 type = 1;
    if (in_range(text, 0, 7))
        type = round_half_even(entry_number(text));
    shared().bus.g_halvik_status_byte = static_cast<quint8>(type);
    const QString shown = QString::number(type);
    // setText raises textChanged, which leads back here. With "2.5" the box becomes "2", and the
    // second pass finds text and type equal and stops.
    if (Txt_Sensor_Type->text() != shown)
        Txt_Sensor_Type->setText(shown);
}
