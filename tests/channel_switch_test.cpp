#include "common/shared.h"
#include "instruments/modules/frm_6185.h"
#include "link/halvik_receiver.h"
#include "support/bytes.h"
#include "support/halvik_fixture.h"
#include "support/wait_until.h"
#include "support/widgets.h"

#include <QLineEdit>
#include <QSignalSpy>

namespace {

// The V6185 channel switch test: the switch listens at 5, the sensor behind
// the chosen channel (the simulated peer) answers at 3.
class ChannelSwitchTest : public HalvikTest {
protected:
    std::unique_ptr<Frm_6185> openWindow() {
        auto w = std::make_unique<Frm_6185>(nullptr);
        activate(w.get());
        return w;
    }
    static QString text(QWidget* w, const char* name) {
        return find_child<QLineEdit>(w, QString::fromUtf8(name))->text();
    }
    // "Befehl G124 senden", then until the bus has taken what came back.
    void askType(QWidget* w) {
        QSignalSpy taken(&halvik_bus(), &HalvikBus::frameTaken);
        click(w, "But_Befehl_G124");
        EXPECT_TRUE(wait_until([&] { return !taken.isEmpty(); }, 2000));
    }
    void setType(quint8 type) {
        QByteArray data(80, '\0');
        data[52] = static_cast<char>(type);
        peer.setAnswer("G124", "g124", data);
    }
};

TEST_F(ChannelSwitchTest, LoadOpensTheBusAsMasterInTwoWireMode) {
    auto w = openWindow();
    EXPECT_EQ(port.settings(), QStringLiteral("38400,N,8,1"));
    EXPECT_TRUE(shared().bus.g_halvik_active);
    EXPECT_EQ(shared().bus.g_halvik_own_address, 1);
    EXPECT_EQ(shared().bus.g_halvik_peer_address, 3);
    EXPECT_TRUE(shared().link.g_two_wire_mode);
    EXPECT_EQ(text(w.get(), "Txt_GewählterSensor"), QStringLiteral("Sensor wählen..."));
    w.reset();
    EXPECT_FALSE(shared().bus.g_halvik_active) << "closing hands the line back";
}

TEST_F(ChannelSwitchTest, ChannelButtonsSwitchTheChannelAtAddressFive) {
    auto w = openWindow();
    for (int channel = 1; channel <= 10; ++channel) {
        SCOPED_TRACE(channel);
        peer.clearFrames();
        click(w.get(), QStringLiteral("But_Sensor%1").arg(channel));
        ASSERT_EQ(peer.frames().size(), 1);
        const SeenBusFrame& f = peer.frames().first();
        EXPECT_EQ(f.raw, SimBusPeer::frame(5, 1, "X00" + QByteArray::number(channel - 1), {}));
        EXPECT_TRUE(f.crcOk);
        EXPECT_EQ(text(w.get(), "Txt_GewählterSensor"),
                  QStringLiteral("Sensor %1 ist eingeschaltet").arg(channel));
    }
    EXPECT_EQ(spaced(SimBusPeer::frame(5, 1, "X000", {})),
              spaced(hex("05 01 00 06 58 30 30 30 05 B5")));
    EXPECT_EQ(spaced(peer.frames().first().raw.right(3)), spaced(hex("39 05 BC")));
}

TEST_F(ChannelSwitchTest, ReadOutShowsTheTypeOfTheLastG124AnswerOnce) {
    auto w = openWindow();
    click(w.get(), "But_Kanal_holen");
    EXPECT_EQ(text(w.get(), "Txt_SensorTyp"), QStringLiteral("0")) << "no answer yet";

    setType(5);
    peer.clearFrames();
    askType(w.get());
    ASSERT_FALSE(peer.frames().isEmpty());
    EXPECT_EQ(spaced(peer.frames().first().raw), spaced(hex("03 01 00 06 47 31 32 34 04 DD")));
    click(w.get(), "But_Kanal_holen");
    EXPECT_EQ(text(w.get(), "Txt_SensorTyp"), QStringLiteral("5"));
    click(w.get(), "But_Kanal_holen");
    EXPECT_EQ(text(w.get(), "Txt_SensorTyp"), QStringLiteral("0")) << "every read needs an answer";
}

TEST_F(ChannelSwitchTest, OnlyAnIntactG124AnswerCarriesAType) {
    auto w = openWindow();
    // Another frame with a byte at the type's place is no sensor type.
    QByteArray other(96, '\0');
    other[52] = 7;
    peer.setAnswer("G124", "g100", other);
    askType(w.get());
    click(w.get(), "But_Kanal_holen");
    EXPECT_EQ(text(w.get(), "Txt_SensorTyp"), QStringLiteral("0"));

    // A damaged answer is not taken; the intact one before it still counts.
    setType(5);
    askType(w.get());
    setType(6);
    peer.failNext(BusFault::BadCrc);
    askType(w.get());
    click(w.get(), "But_Kanal_holen");
    EXPECT_EQ(text(w.get(), "Txt_SensorTyp"), QStringLiteral("5"));

    // An answer from the switch itself (address 5) is refused by the bus.
    setType(4);
    askType(w.get());
    QByteArray fromSwitch(81, '\0');
    fromSwitch[52] = 2;
    QSignalSpy taken(&halvik_bus(), &HalvikBus::frameTaken);
    peer.sendRaw(SimBusPeer::frame(1, 5, "g124", fromSwitch));
    EXPECT_TRUE(wait_until([&] { return !taken.isEmpty(); }, 2000));
    click(w.get(), "But_Kanal_holen");
    EXPECT_EQ(text(w.get(), "Txt_SensorTyp"), QStringLiteral("4"));
}

TEST_F(ChannelSwitchTest, AG124AnswerThatEndsBeforeTheTypeCarriesNone) {
    auto w = openWindow();
    // Data bytes of the short answer: none, a few, and all up to the type's
    // place, where its own CRC then lies.
    for (const int bytes : {0, 10, 52}) {
        SCOPED_TRACE(bytes);
        // A longer frame leaves a 7 at the type's place of the receive buffer.
        QByteArray other(96, '\0');
        other[52] = 7;
        peer.setAnswer("G124", "g100", other);
        askType(w.get());
        peer.setAnswer("G124", "g124", QByteArray(bytes, '\x02'));
        askType(w.get());
        click(w.get(), "But_Kanal_holen");
        EXPECT_EQ(text(w.get(), "Txt_SensorTyp"), QStringLiteral("0"));
    }
    // The full answer is taken as ever.
    setType(9);
    askType(w.get());
    click(w.get(), "But_Kanal_holen");
    EXPECT_EQ(text(w.get(), "Txt_SensorTyp"), QStringLiteral("9"));
}

TEST_F(ChannelSwitchTest, TheAnswerBehindTheOwnEchoOfATwoWireLineIsTaken) {
    // On the two-wire line the request comes back first; the sensor answers
    // straight behind it, so both arrive as one piece.
    port.setLoopbackEcho(true);
    peer.answer_delay_ms = 0;
    auto w = openWindow();
    setType(9);
    askType(w.get());
    click(w.get(), "But_Kanal_holen");
    EXPECT_EQ(text(w.get(), "Txt_SensorTyp"), QStringLiteral("9"));
}

TEST_F(ChannelSwitchTest, APortThatDidNotOpenSendsNothing) {
    port.setPortAvailable(1, false);
    boxes.answer(PromptAnswer::Ok);
    auto w = openWindow();
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Serialport nicht mehr verfügbar!")});
    click(w.get(), "But_Sensor3");
    click(w.get(), "But_Befehl_G124");
    EXPECT_TRUE(port.written().isEmpty());
    EXPECT_EQ(text(w.get(), "Txt_GewählterSensor"), QStringLiteral("Sensor 3 ist eingeschaltet"));
}

} // namespace
