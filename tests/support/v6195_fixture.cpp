#include "support/v6195_fixture.h"

#include "common/shared.h"
#include "support/wait_until.h"
#include "support/widgets.h"

#include <QLineEdit>
#include <bit>

namespace {

quint16 crc16(const QByteArray& bytes) {
    quint16 crc = 0xFFFF;
    for (const char c : bytes) {
        crc ^= quint8(c);
        for (int i = 0; i < 8; ++i)
            crc = (crc & 1) ? quint16((crc >> 1) ^ 0xA001) : quint16(crc >> 1);
    }
    return crc;
}

QString framed(QByteArray pdu) {
    pdu.prepend(char(127)); // the module's slave address
    const quint16 crc = crc16(pdu);
    pdu.append(char(crc & 0xFF));
    pdu.append(char(crc >> 8));
    return ModbusRtuServer::hex(pdu);
}

QByteArray word(quint16 v) {
    return QByteArray(1, char(v >> 8)) + QByteArray(1, char(v & 0xFF));
}

} // namespace

void V6195Test::SetUp() {
    WindowTest::SetUp();
    ASSERT_TRUE(server.isValid()) << server.error().toStdString();
    store->save(QStringLiteral("Ports"), QStringLiteral("COM1"), server.device());
    store->save(QStringLiteral("V6195"), QStringLiteral("Modbus Timeout"),
                QString::number(kTimeoutMs));
    shared().options.g_comm_port = 1;
    m_savedTiming = v6195_timing();
    V6195Timing& t = v6195_timing();
    t.short_ms = 5;
    t.command_ms = 10;
    t.settle_ms = 3 * kMeasuredMs;
    t.manual_settle_ms = 4 * kMeasuredMs;
    t.group_interval_ms = kGroupMs;
    t.measured_interval_ms = kMeasuredMs;
}

void V6195Test::TearDown() {
    v6195_timing() = m_savedTiming;
    WindowTest::TearDown();
}

QString V6195Test::write_text(int reg, quint16 value) {
    return framed(QByteArray(1, 6) + word(quint16(reg)) + word(value));
}

QString V6195Test::read_text(int reg, int count) {
    return framed(QByteArray(1, 3) + word(quint16(reg)) + word(quint16(count)));
}

QStringList V6195Test::one_shots() const {
    const QString measured = read_text(0, 4);
    const QString group = read_text(200, 4);
    QStringList out;
    for (const QString& r : server.requestTexts())
        if (r != measured && r != group)
            out << r;
    return out;
}

void V6195Test::set_measured(float conductivity, float temperature) {
    const quint32 c = std::bit_cast<quint32>(conductivity);
    const quint32 t = std::bit_cast<quint32>(temperature);
    server.setRegister(0, quint16(c >> 16));
    server.setRegister(1, quint16(c & 0xFFFF));
    server.setRegister(2, quint16(t >> 16));
    server.setRegister(3, quint16(t & 0xFFFF));
}

bool V6195Test::wait_for_text(QWidget* w, const QString& field, const QString& text, int ms) {
    auto* f = find_child<QLineEdit>(w, field);
    return wait_until([&] { return f->text() == text; }, ms);
}
