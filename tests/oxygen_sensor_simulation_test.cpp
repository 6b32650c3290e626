#include "common/shared.h"
#include "common/status_lamp.h"
#include "instruments/modules/frm_5583_rs485initialisieren.h"
#include "link/halvik_receiver.h"
#include "support/bytes.h"
#include "support/halvik_fixture.h"
#include "support/wait_until.h"
#include "support/widgets.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>

namespace {

// The RS485 window's right half against the module on the bus: the module
// (the simulated peer) asks as address 1, the program plays its sensor at 3.
class OxygenSensorSimulationTest : public HalvikTest {
protected:
    std::unique_ptr<Frm_5583_RS485Initialisieren> openWindow() {
        auto w = std::make_unique<Frm_5583_RS485Initialisieren>(nullptr);
        activate(w.get());
        port.clearWritten();
        return w;
    }

    // The module's request and the program's answer to it (empty when none
    // came). While the bus is on, the wait ends once the bus has taken the
    // request, which it answers before it reports it; the bound only keeps a
    // request the bus never takes from hanging the test on a busy machine.
    // With the bus off nothing takes it, and the wait is well over the time
    // an answer takes.
    QByteArray ask(const QByteArray& command, quint8 destination = 3) {
        QSignalSpy taken(&halvik_bus(), &HalvikBus::frameTaken);
        peer.clearFrames();
        peer.sendRequest(command, {}, destination, 1);
        const bool busOn = shared().bus.g_halvik_active;
        wait_until([&] { return !peer.frames().isEmpty() || !taken.isEmpty(); },
                   busOn ? 10000 : 300);
        return peer.frames().isEmpty() ? QByteArray() : peer.frames().first().raw;
    }
    bool unanswered(const QByteArray& command, quint8 destination = 3) {
        return ask(command, destination).isEmpty();
    }
    static QByteArray data(const QByteArray& answer) { return answer.mid(8); }

    static StatusLamp* lamp(QWidget* w, const char* name) {
        return find_child<StatusLamp>(w, QString::fromUtf8(name));
    }
    static QLineEdit* field(QWidget* w, const char* name) {
        return find_child<QLineEdit>(w, QString::fromUtf8(name));
    }
    static QString trace(QWidget* w) {
        return find_child<QPlainTextEdit>(w, QStringLiteral("Txt_Trace"))->toPlainText();
    }
};

TEST_F(OxygenSensorSimulationTest, SensorOnAnswersTheModuleWithTheValuesSetAtLoad) {
    auto w = openWindow();
    EXPECT_TRUE(unanswered("G100")) << "no simulation before Sensor ein";

    click(w.get(), "But_Test");
    EXPECT_EQ(port.settings(), QStringLiteral("38400,N,8,1"));
    EXPECT_EQ(port.receiveThreshold(), 10);
    EXPECT_TRUE(shared().bus.g_halvik_active);
    EXPECT_TRUE(lamp(w.get(), "Shape1")->lit());
    EXPECT_FALSE(lamp(w.get(), "Shape2")->lit());
    EXPECT_EQ(lamp(w.get(), "Shape2")->color(), kLampRed);

    const QByteArray g100 = ask("G100");
    ASSERT_EQ(g100.size(), 107);
    EXPECT_EQ(spaced(g100.left(8)), spaced(hex("01 03 00 67 67 31 30 30")));
    EXPECT_EQ(spaced(data(g100).mid(4, 4)), spaced(hex("42 48 00 00")));
    EXPECT_EQ(spaced(data(g100).mid(32, 4)), spaced(hex("41 A7 99 9A")));
    EXPECT_EQ(spaced(data(g100).mid(48, 4)), spaced(hex("41 C8 00 00")));
    EXPECT_EQ(spaced(data(g100).mid(52, 4)), spaced(hex("42 20 00 00")));
    EXPECT_EQ(spaced(g100.right(3)), spaced(hex("00 27 B6")));
    // The trace shows the request, the answer after a line break, then the result.
    EXPECT_TRUE(
        trace(w.get()).startsWith(QString::fromLatin1(SimBusPeer::frame(3, 1, "G100", {}))));
    EXPECT_TRUE(trace(w.get()).endsWith(QStringLiteral("\nCom OK")));
    EXPECT_EQ(port.receiveThreshold(), 10) << "ready for the next request";

    type_into(field(w.get(), "Txt_Sensor_Type"), QStringLiteral("5"));
    const QByteArray g124 = ask("G124");
    ASSERT_EQ(g124.size(), 91);
    EXPECT_EQ(spaced(g124.left(8)), spaced(hex("01 03 00 57 67 31 32 34")));
    EXPECT_EQ(static_cast<quint8>(data(g124).at(52)), 5);
}

TEST_F(OxygenSensorSimulationTest, FieldsSetTheBlockOrFallBackWithoutABox) {
    auto w = openWindow();
    const struct {
        const char* box;
        const char* option; // clicked after typing; none: the box is left
        const char* typed;
        const char* shown;
        int position;
        float value;
    } cases[] = {
        {"Txt_O2Val4", "Opt_4", "1200", "1200.000", 8, 1200.0f},
        {"Txt_O2Val4", "Opt_4", "1600", "20.95", 8, 20.95f},
        {"Txt_O2Val3", "Opt_3", "1200", "20.95", 8, 20.95f},
        {"Txt_O2Val2", "Opt_2", "0", "0.000", 8, 0.0f},
        {"Txt_O2VAL", nullptr, "1000", "1000.000", 8, 1000.0f},
        {"Txt_O2VAL", nullptr, "x", "20.95", 8, 20.95f},
        {"Txt_Tm", nullptr, "130", "130.0", 12, 130.0f},
        {"Txt_Tm", nullptr, "-20", "-20.0", 12, -20.0f},
        {"Txt_Tm", nullptr, "131", "25.0", 12, 25.0f},
        {"Txt_Tm", nullptr, "abc", "25.0", 12, 25.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.box) + " " + c.typed);
        auto& block = shared().bus.g_halvik_block_g100.values;
        block[c.position] = -1.0f;
        enter_text(w.get(), QString::fromUtf8(c.box), QString::fromUtf8(c.typed));
        if (c.option)
            click(w.get(), QString::fromUtf8(c.option));
        EXPECT_EQ(field(w.get(), c.box)->text(), QString::fromUtf8(c.shown));
        EXPECT_FLOAT_EQ(block[c.position], c.value);
    }

    const struct {
        const char* typed;
        const char* shown;
        quint8 type;
    } types[] = {{"7", "7", 7}, {"8", "1", 1}, {"", "1", 1}, {"0", "0", 0}, {"x", "1", 1}};
    for (const auto& t : types) {
        shared().bus.g_halvik_status_byte = 99;
        type_into(field(w.get(), "Txt_Sensor_Type"), QString::fromUtf8(t.typed));
        EXPECT_EQ(field(w.get(), "Txt_Sensor_Type")->text(), QString::fromUtf8(t.shown)) << t.typed;
        EXPECT_EQ(shared().bus.g_halvik_status_byte, t.type) << t.typed;
    }
    EXPECT_TRUE(boxes.shown().isEmpty());

    click(w.get(), "But_Test");
    enter_text(w.get(), "Txt_O2Val4", "1200");
    click(w.get(), "Opt_4");
    EXPECT_EQ(spaced(data(ask("G100")).mid(32, 4)), spaced(hex("44 96 00 00")));
}

TEST_F(OxygenSensorSimulationTest, OnlyTheSensorsOwnRequestsAreAnswered) {
    auto w = openWindow();
    click(w.get(), "But_Test");
    for (const char* other : {"G110", "S120", "S132", "S134", "G999"})
        EXPECT_TRUE(unanswered(other)) << other;

    EXPECT_TRUE(unanswered("G100", 2));
    EXPECT_TRUE(trace(w.get()).contains(QStringLiteral("Error: Wrong Destination Address")));

    peer.failNext(BusFault::BadCrc);
    EXPECT_TRUE(unanswered("G100"));
    EXPECT_TRUE(trace(w.get()).endsWith(QStringLiteral("Error: CRC checksum")));
    EXPECT_EQ(ask("G100").size(), 107) << "the next intact request is answered";
}

TEST_F(OxygenSensorSimulationTest, SensorOffHandsTheLineBackAt19200) {
    auto w = openWindow();
    click(w.get(), "But_Test");
    click(w.get(), "But_TestOff");
    EXPECT_FALSE(shared().bus.g_halvik_active);
    EXPECT_EQ(port.settings(), QStringLiteral("19200,N,8,1"));
    EXPECT_TRUE(port.isOpen());
    EXPECT_EQ(lamp(w.get(), "Shape1")->color(), kLampRed);
    EXPECT_TRUE(lamp(w.get(), "Shape2")->lit());
    EXPECT_TRUE(unanswered("G100"));

    // On again after off: a fresh claim on the line.
    click(w.get(), "But_Test");
    EXPECT_TRUE(shared().bus.g_halvik_active);
    EXPECT_EQ(ask("G100").size(), 107);
}

TEST_F(OxygenSensorSimulationTest, ClosingTheWindowEndsTheSimulation) {
    auto w = openWindow();
    click(w.get(), "But_Test");
    w.reset();
    EXPECT_FALSE(shared().bus.g_halvik_active);
    EXPECT_TRUE(unanswered("G100"));
}

TEST_F(OxygenSensorSimulationTest, MasterRequestGoesToTheSensorAndItsAnswerIsTraced) {
    auto w = openWindow();
    std::array<float, 16> values{};
    values[8] = 20.5f;
    peer.setG100Values(values);
    peer.clearFrames();
    click(w.get(), "But_Send");
    ASSERT_EQ(peer.frames().size(), 1);
    EXPECT_EQ(spaced(peer.frames().first().raw), spaced(SimBusPeer::frame(3, 1, "G100", {})));
    EXPECT_EQ(peer.frames().first().raw.left(8), hex("03 01 00 06 47 31 30 30"));
    EXPECT_EQ(shared().bus.g_halvik_own_address, 1);
    EXPECT_EQ(shared().bus.g_halvik_peer_address, 3);
    // Ended by the trace; the bound only keeps a lost reply from hanging the
    // test on a busy machine.
    EXPECT_TRUE(
        wait_until([&] { return trace(w.get()).endsWith(QStringLiteral("Com OK")); }, 10000));
    EXPECT_TRUE(shared().bus.g_halvik_reply_ok);
    EXPECT_FALSE(lamp(w.get(), "Shape1")->lit());
    EXPECT_FALSE(lamp(w.get(), "Shape2")->lit());
}

TEST_F(OxygenSensorSimulationTest, APortThatDoesNotOpenSendsNothingAndIsTold) {
    auto w = openWindow();
    shared().options.g_comm_port = 1;
    port.setPortAvailable(1, false);

    boxes.answer(PromptAnswer::Ok);
    click(w.get(), "But_Send");
    EXPECT_TRUE(port.written().isEmpty());
    EXPECT_TRUE(peer.frames().isEmpty());
    ASSERT_EQ(boxes.texts(), QStringList{QStringLiteral("Serialport nicht mehr verfügbar!")});

    // The simulation waits on the closed port; the lamps say it is on.
    boxes.answer(PromptAnswer::Ok);
    click(w.get(), "But_Test");
    EXPECT_TRUE(lamp(w.get(), "Shape1")->lit());
    EXPECT_EQ(boxes.texts().size(), 2);

    // "Sensor aus" tells the port that does not reopen and keeps its number.
    boxes.answer(PromptAnswer::Ok);
    click(w.get(), "But_TestOff");
    EXPECT_EQ(boxes.texts().size(), 3);
    EXPECT_EQ(boxes.texts().last(), QStringLiteral("Serialport nicht mehr verfügbar!"));
    EXPECT_EQ(shared().options.g_comm_port, 1);
    EXPECT_TRUE(lamp(w.get(), "Shape2")->lit());
    EXPECT_TRUE(port.written().isEmpty());
}

} // namespace
