/*
 * Drives Frm_6217_PhasenmodulSimulator from both ends: its widgets on one side, the simulated peer
 * on the serial line on the other. The boxes and But_SetDefault write into the shared simulation
 * block and status, and a G100 request reads them back as raw bytes, so what was typed can be
 * compared with what goes out. Once the bootloader has been opened, requests go unanswered until
 * But_SetDefault takes the line back; destroying the window ends the simulation.
 */
#include "common/shared.h"
#include "common/window_registry.h"
#include "instruments/modules/frm_6217_phasenmodulsimulator.h"
#include "instruments/modules/frm_6217phasenmodulbootloader.h"
#include "support/bytes.h"
#include "support/halvik_fixture.h"
#include "support/wait_until.h"
#include "support/widgets.h"

#include <QAction>
#include <QLineEdit>
#include <QTest>

namespace {

// The program plays the phase module: the application board (the simulated
// peer) asks as address 1, the program answers as 3.
class PhaseModuleSimulatorTest : public HalvikTest {
protected:
    void SetUp() override {
        HalvikTest::SetUp();
        window_registry().add(QStringLiteral("Frm_6217PhasenmodulBootloader"), [](QWidget* owner) {
            return new Frm_6217PhasenmodulBootloader(owner);
        });
    }
    void TearDown() override {
        window_registry().remove(QStringLiteral("Frm_6217PhasenmodulBootloader"));
        HalvikTest::TearDown();
    }

    std::unique_ptr<Frm_6217_PhasenmodulSimulator> openWindow() {
        auto w = std::make_unique<Frm_6217_PhasenmodulSimulator>(nullptr);
        activate(w.get());
        return w;
    }

    // The board's request and the program's answer (empty when none came).
    QByteArray ask(const QByteArray& command, const QByteArray& data = {}, int waitMs = 2000) {
        // Frames of an earlier exchange would satisfy the wait at once and be returned as this
        // answer.
        peer.clearFrames();
        peer.sendRequest(command, data, 3, 1);
        wait_until([this] { return !peer.frames().isEmpty(); }, waitMs);
        return peer.frames().isEmpty() ? QByteArray() : peer.frames().first().raw;
    }
    // No answer within well over the time an answer takes.
    bool unanswered(const QByteArray& command, const QByteArray& data = {}) {
        return ask(command, data, 300).isEmpty();
    }

    static QLineEdit* field(QWidget* w, const char* name) {
        return find_child<QLineEdit>(w, QString::fromUtf8(name));
    }
};

TEST_F(PhaseModuleSimulatorTest, LoadAnswersFromTheBlockAsItStands) {
    auto w = openWindow();
    EXPECT_EQ(shared().bus.g_halvik_sim_mode, 1);
    EXPECT_EQ(port.settings(), QStringLiteral("57600,N,8,1"));
    ASSERT_EQ(port.opens().size(), 2);
    // Loading opens the port twice: first at 38400, then at the 57600 the simulation answers at.
    EXPECT_EQ(port.opens().at(0).second, QStringLiteral("38400,N,8,1"));
    EXPECT_TRUE(shared().bus.g_halvik_active);

    // A fresh program: zeros, not the texts of the boxes.
    const QByteArray g100 = ask("G100");
    // 36 bytes are 4 of header, 4 of command, 26 of data and 2 closing bytes. The length 00 20
    // (32) in the header counts what follows it: 4 + 26 + 2. S120 below has one data byte, so its
    // length is 4 + 1 + 2 = 7 and the frame has 11 bytes.
    ASSERT_EQ(g100.size(), 36);
    EXPECT_EQ(spaced(g100.left(8)), spaced(hex("01 03 00 20 67 31 30 30")));
    EXPECT_EQ(g100.mid(8, 26), QByteArray(26, '\0'));
    EXPECT_EQ(field(w.get(), "Txt_PhaseF")->text(), QStringLiteral("25.0"));

    // Requests may carry data bytes, which the answers ignore.
    EXPECT_EQ(spaced(ask("S120", hex("0102"))), spaced(hex("01 03 00 07 73 31 32 30 00 80 E1")));
    EXPECT_EQ(ask("G110", hex("00")).size(), 49);
    EXPECT_TRUE(unanswered("G124", hex("00")));
}

TEST_F(PhaseModuleSimulatorTest, SetDefaultValueStoresAndAnswersTheDefaults) {
    auto w = openWindow();
    enter_text(w.get(), "Txt_PhaseF", "12.5");
    type_into(field(w.get(), "Txt_Status"), QStringLiteral("7"));
    click(w.get(), "But_SetDefault");
    // The data are six big-endian floats and two further bytes: 42 20 00 00 is 40.0, 40 A0 00 00
    // is 5.0, 42 05 33 33 is 33.3. The typed 12.5 and the status 7 are gone.
    EXPECT_EQ(spaced(ask("G100")),
              spaced(hex("01 03 00 20 67 31 30 30 42 20 00 00 40 A0 00 00 42 0C 00 00 4B 64 E1 C0 "
                         "4C 98 96 80 42 05 33 33 00 00 22 11")));
    const struct {
        const char* box;
        const char* shown;
    } shown[] = {{"Txt_PhaseF", "40"},
                 {"Txt_PhaseR", "5"},
                 {"Txt_PhaseDelta", "35"},
                 {"Txt_MagnitudeF", "15000000"},
                 {"Txt_MagnitudeR", "80000000"},
                 {"Txt_Temperature", "33.3"},
                 {"Txt_Status", "0"}};
    for (const auto& s : shown)
        EXPECT_EQ(field(w.get(), s.box)->text(), QString::fromUtf8(s.shown)) << s.box;
}

TEST_F(PhaseModuleSimulatorTest, BoxesTakeTheirValuesOrFallBack) {
    auto w = openWindow();
    // A text that is no number is replaced by the box's own fallback, which can differ from the
    // But_SetDefault value: x in Txt_PhaseF gives 25.0, while the button stores 40. A readable
    // number stays as typed, so 1e6 is not rewritten.
    const struct {
        const char* box;
        const char* typed;
        const char* shown;
        float value;
    } cases[] = {
        {"Txt_PhaseF", "12.5", "12.5", 12.5f},     {"Txt_PhaseF", "x", "25.0", 25.0f},
        {"Txt_PhaseR", "", "5.0", 5.0f},           {"Txt_PhaseDelta", "-3", "-3", -3.0f},
        {"Txt_MagnitudeF", "abc", "40.0", 40.0f},  {"Txt_MagnitudeR", "1e6", "1e6", 1e6f},
        {"Txt_Temperature", "abc", "33.3", 33.3f}, {"Txt_Temperature", "21", "21", 21.0f},
    };
    const HalvikSimBlock& block = shared().bus.g_halvik_block_sim;
    const std::map<std::string, const float*> positions = {
        {"Txt_PhaseF", &block.PhaseF},         {"Txt_PhaseR", &block.PhaseR},
        {"Txt_PhaseDelta", &block.PhaseDelta}, {"Txt_MagnitudeF", &block.MagnitudeF},
        {"Txt_MagnitudeR", &block.MagnitudeR}, {"Txt_Temperature", &block.Temperature}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.box) + " " + c.typed);
        enter_text(w.get(), QString::fromUtf8(c.box), QString::fromUtf8(c.typed));
        EXPECT_EQ(field(w.get(), c.box)->text(), QString::fromUtf8(c.shown));
        EXPECT_FLOAT_EQ(*positions.at(c.box), c.value);
    }

    // The status is one byte: 255 is still taken, 256 and 1000 fall back to 0, and 2.5 keeps its
    // text but stores 2.
    const struct {
        const char* typed;
        const char* shown;
        quint8 status;
    } statuses[] = {{"7", "7", 7},     {"255", "255", 255}, {"256", "0", 0},
                    {"2.5", "2.5", 2}, {"x", "0", 0},       {"1000", "0", 0}};
    for (const auto& s : statuses) {
        // 99 is none of the expected values, so a box that stored nothing would show up even where
        // 0 is expected.
        shared().bus.g_halvik_sim_status = 99;
        type_into(field(w.get(), "Txt_Status"), QString::fromUtf8(s.typed));
        EXPECT_EQ(field(w.get(), "Txt_Status")->text(), QString::fromUtf8(s.shown)) << s.typed;
        EXPECT_EQ(shared().bus.g_halvik_sim_status, s.status) << s.typed;
    }
    // Offset 8 skips header and command, 24 the six floats of 4 bytes; there stands the status, 0
    // after the last case.
    EXPECT_EQ(static_cast<quint8>(ask("G100").at(8 + 24)), 0);
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(PhaseModuleSimulatorTest, BootloaderMenuOpensItAndSetDefaultTakesTheLineBack) {
    auto w = openWindow();
    trigger(w.get(), "Mnu_Bootloader");
    EXPECT_EQ(host.opened(), QStringList{QStringLiteral("Frm_6217PhasenmodulBootloader")});
    EXPECT_TRUE(shared().bus.g_halvik_active) << "the simulator still holds the line";
    EXPECT_EQ(port.settings(), QStringLiteral("38400,N,8,1"));

    // The bootloader left the program as master: the board's requests are not taken.
    EXPECT_TRUE(unanswered("G100"));

    // The button does more than fill in defaults: it brings the line back to 57600 and makes the
    // program answer again.
    click(w.get(), "But_SetDefault");
    EXPECT_EQ(port.settings(), QStringLiteral("57600,N,8,1"));
    EXPECT_EQ(ask("G100").size(), 36);

    w.reset();
    EXPECT_FALSE(shared().bus.g_halvik_active) << "closing ends the simulation";
    EXPECT_TRUE(unanswered("G100"));
}

TEST_F(PhaseModuleSimulatorTest, EveryRequestIsAnsweredWithOrWithoutData) {
    auto w = openWindow();
    // The board's requests of 11 bytes (a data byte) and of 10 (none) in turn.
    const struct {
        const char* request;
        const char* data;
        const char* answer;
        int size;
    } cases[] = {
        {"G100", "00", "g100", 36}, {"G110", "", "g110", 49}, {"S120", "00", "s120", 11},
        {"S132", "", "s132", 11},   {"G100", "", "g100", 36}, {"S134", "01", "s134", 11},
        {"G110", "00", "g110", 49}, {"S120", "", "s120", 11},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.request) + " " + c.data);
        const QByteArray answer = ask(c.request, hex(c.data));
        ASSERT_EQ(answer.size(), c.size);
        EXPECT_EQ(answer.mid(4, 4), QByteArray(c.answer));
        // ask() returns on the first frame; the extra 30 ms give a second, unwanted one time to
        // arrive before the count.
        QTest::qWait(30);
        EXPECT_EQ(peer.frames().size(), 1) << "one answer to one request";
    }
}

TEST_F(PhaseModuleSimulatorTest, APortThatDoesNotOpenIsToldOnce) {
    port.setPortAvailable(1, false);
    boxes.answer(PromptAnswer::Ok);
    auto w = openWindow();
    // A load that succeeds opens the port twice, but a missing port is told in one box, not two.
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Serialport nicht mehr verfügbar!")});
    EXPECT_EQ(boxes.shown().first().title, QStringLiteral("Kommunikationsfehler"));

    boxes.answer(PromptAnswer::Ok);
    click(w.get(), "But_SetDefault");
    // texts() counts on from the first box: the button tries the port again and tells again, once.
    EXPECT_EQ(boxes.texts().size(), 2);
    EXPECT_TRUE(port.written().isEmpty());
    // The defaults are stored even though no port could be opened.
    EXPECT_FLOAT_EQ(shared().bus.g_halvik_block_sim.PhaseF, 40.0f);
}

} // namespace
