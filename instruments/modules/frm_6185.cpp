#include "instruments/modules/frm_6185.h"

#include "common/control_type.h"
#include "common/controls.h"
#include "common/shared.h"
#include "common/wait_cursor.h"
#include "link/halvik_port.h"
#include "link/halvik_receiver.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cstring>

namespace {

constexpr quint8 kChannelSwitch = 5;
constexpr quint8 kSensor = 3;
// A "g124" answer's type: data byte 52, behind the four command bytes.
constexpr int kTypePosition = 4 + 52;

} // namespace

Frm_6185::Frm_6185(QWidget* owner) : QDialog(owner), ui(new Controls(this)) {
    ui->name_window(QStringLiteral("Frm_6185"), "V6185 eKap Opt.O2", Controls::DemoMark::Spared);
    QLabel* instructions = ui->label(
        QStringLiteral("Label1"),
        "Sensorsimulator über ein Laptop starten (V5583 RS485 initialisieren) und unter "
        "Sensortyp 5 einstellen, dann....\n\n1. Sensorkanal wählen  2. Befehl G124 senden 3. "
        "Kanal auslesen\n\nDann muss im Fenster \"5\" stehen, vor jedem auslesen muss der Befehl "
        "G124 gesendet werden, bei einem Fehler (Sensorsim nicht angeschlossen, gibt nicht "
        "richtig Antwort) steht \"0\" drin.");
    wrapped(instructions);

    auto* channels = new QGridLayout;
    for (int channel = 1; channel <= 10; ++channel) {
        QPushButton* b = ui->button(QStringLiteral("But_Sensor%1").arg(channel),
                                    TextPair(QStringLiteral("Sensor %1 einschalten").arg(channel)));
        channels->addWidget(b, (channel - 1) % 5, (channel - 1) / 5);
        connect(b, &QPushButton::clicked, this, [this, channel] { select(channel); });
    }
    Txt_GewaehlterSensor = ui->field(QStringLiteral("Txt_GewählterSensor"));
    Txt_GewaehlterSensor->setReadOnly(true);
    QPushButton* ask = ui->button(QStringLiteral("But_Befehl_G124"), "Befehl G124 senden");
    QPushButton* read = ui->button(QStringLiteral("But_Kanal_holen"), "Kanal auslesen");
    Txt_SensorTyp = ui->field(QStringLiteral("Txt_SensorTyp"));
    Txt_SensorTyp->setReadOnly(true);
    with_point_size(Txt_SensorTyp, 24);
    connect(ask, &QPushButton::clicked, this, &Frm_6185::ask_type);
    connect(read, &QPushButton::clicked, this, &Frm_6185::show_type);
    connect(&halvik_bus(), &HalvikBus::frameTaken, this, &Frm_6185::note_frame);

    QVBoxLayout* layout = ui->layout();
    layout->addWidget(instructions);
    layout->addLayout(channels);
    layout->addWidget(Txt_GewaehlterSensor);
    auto* typeRow = new QGridLayout;
    typeRow->addWidget(ask, 0, 0);
    typeRow->addWidget(read, 1, 0);
    typeRow->addWidget(Txt_SensorTyp, 0, 1, 2, 1);
    layout->addLayout(typeRow);
    ui->keep_open_on_escape();

    {
        const WaitCursor hourglass;
        BusState& bus = shared().bus;
        bus.g_halvik_own_address = 1;
        bus.g_halvik_peer_address = kSensor;
        Txt_GewaehlterSensor->setText(QStringLiteral("Sensor wählen..."));
        m_session.emplace();
        m_open = open_halvik_port();
        shared().link.g_two_wire_mode = true;
    }
    ui->place(600, {6600, 6000});
}

void Frm_6185::select(int channel) {
    Txt_GewaehlterSensor->setText(QStringLiteral("Sensor %1 ist eingeschaltet").arg(channel));
    if (!m_open)
        return;
    const WaitCursor hourglass;
    const QByteArray command = "X00" + QByteArray::number(channel - 1);
    send_halvik_short_command(command, kChannelSwitch);
}

void Frm_6185::ask_type() {
    if (!m_open)
        return;
    const WaitCursor hourglass;
    send_halvik_short_command("G124", kSensor);
}

void Frm_6185::note_frame() {
    const BusState& bus = shared().bus;
    // Only a frame the parser took whole and intact counts; a damaged one, a
    // cut one or one for another address leaves the last answer standing.
    if (bus.g_halvik_rx_count != 0 || bus.g_halvik_crc != 0)
        return;
    const auto& buffer = bus.g_halvik_rx_buffer;
    // Only a "g124" answer long enough to reach the type carries it there:
    // another frame's byte at that place, or the byte a shorter answer left
    // from an earlier frame (or its own CRC), is no sensor type.
    const bool answer =
        std::memcmp(buffer.data(), "g124", 4) == 0 && bus.g_halvik_rx_length > kTypePosition;
    m_type = answer ? buffer[kTypePosition] : 0;
}

void Frm_6185::show_type() {
    Txt_SensorTyp->setText(QString::number(m_type));
    // Every read needs a fresh answer.
    m_type = 0;
    shared().bus.g_halvik_rx_buffer[kTypePosition] = 0;
}
