/*
 * Points the window's COM1 and its timings at a Modbus RTU server that plays the module, and gives
 * the tests helpers to fill registers, build expected request texts and read fields. The expected
 * frames go through the server class's own hex(), so they compare with its request log as plain
 * strings. The timings are shared state: SetUp() keeps a copy before changing them and TearDown()
 * puts it back.
 */
#include "support/v6195_fixture.h"

#include "common/config.h"
#include "common/shared.h"
#include "common/status_lamp.h"
#include "instruments/custom/frm_6195_initialisieren.h"
#include "support/wait_until.h"
#include "support/widgets.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <bit>

namespace {

// The Modbus CRC-16: it starts at 0xFFFF and works from the low bit up, xoring in 0xA001 whenever
// a 1 is shifted out. The characters "123456789" give 0x4B37.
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
    // The CRC goes out low byte first, unlike the words from word(), which go high byte first:
    // 0x1234 is appended as 34 12.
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
    // With kMeasuredMs at 20 these waits come to 60 and 80 ms, long enough for several measured
    // reads.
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
    // Function 3 reads registers, function 6 above writes one: read_text(200, 4) is 7F 03 00 C8 00
    // 04 and the CRC.
    return framed(QByteArray(1, 3) + word(quint16(reg)) + word(quint16(count)));
}

QStringList V6195Test::one_shots() const {
    // The tasks' reads are told apart by their whole text, so a single read of exactly registers 0
    // to 3 or 200 to 203 is left out too.
    const QString measured = read_text(0, 4);
    const QString group = read_text(200, 4);
    QStringList out;
    for (const QString& r : server.requestTexts())
        if (r != measured && r != group)
            out << r;
    return out;
}

void V6195Test::set_measured(float conductivity, float temperature) {
    // Each float takes two registers, high word first: 25.0 is 0x41C80000, so register 2 gets
    // 0x41C8 and register 3 gets 0.
    const quint32 c = std::bit_cast<quint32>(conductivity);
    const quint32 t = std::bit_cast<quint32>(temperature);
    server.setRegister(0, quint16(c >> 16));
    server.setRegister(1, quint16(c & 0xFFFF));
    server.setRegister(2, quint16(t >> 16));
    server.setRegister(3, quint16(t & 0xFFFF));
}

bool V6195Test::wait_for_text(QWidget* w, const QString& field, const QString& text, int ms) {
    // Looked up once before the wait, so a missing field ends the test at once instead of after
    // the timeout.
    auto* f = find_child<QLineEdit>(w, field);
    return wait_until([&] { return f->text() == text; }, ms);
}

void V6195WindowTest::SetUp() {
    V6195Test::SetUp();
    set_measured(199.8f, 25.0f);
    for (int r = 100; r <= 119; ++r)
        server.setRegister(r, quint16(1000 + r));
    for (int r = 311; r <= 314; ++r)
        server.setRegister(r, quint16(10000 + r));
    server.setRegister(317, 17236);
    server.setRegister(200, 1);
    server.setRegister(201, 0xFFFF);
    server.setRegister(202, 8);
    server.setRegister(203, 2);
}

std::unique_ptr<Frm_6195_initialisieren> V6195WindowTest::connected() {
    auto w = open<Frm_6195_initialisieren>();
    click(w.get(), QStringLiteral("But_Verbindung"));
    EXPECT_TRUE(find_child<StatusLamp>(w.get(), QStringLiteral("Shp_Verbindung"))->lit());
    EXPECT_TRUE(wait_for_text(w.get(), QStringLiteral("Txt_Leitwert"), QStringLiteral("199.80")));
    // Emptied only after the first value, 199.8 from SetUp(), is on show, so the requests made
    // while connecting do not turn up in one_shots().
    server.clearRequests();
    return w;
}

QString V6195WindowTest::unlock() const {
    return write_text(300, Config::write_unlock_word());
}

QString V6195WindowTest::log(QWidget* w) {
    return find_child<QPlainTextEdit>(w, QStringLiteral("Txt_Log"))->toPlainText();
}

QString V6195WindowTest::text_of(QWidget* w, const char* field) {
    return find_child<QLineEdit>(w, QString::fromLatin1(field))->text();
}
