#include "app/frm_kundenspezifisch.h"
#include "common/shared.h"
#include "common/window_registry.h"
#include "link/halvik_receiver.h"
#include "link/halvik_session.h"
#include "link/qt_serial_port.h"
#include "support/app_fixture.h"
#include "support/bus_pty_fixture.h"
#include "support/pty_pair.h"
#include "support/pty_peer.h"
#include "support/sim_bus_peer.h"
#include "support/wait_until.h"

#include <QDialog>
#include <optional>

namespace {

// The service menu's bus windows end to end: the entry opens the window, which
// opens the production serial port (COM 3, a pty) for the bus; at the other
// end of a two-wire line (the program reads its own bytes back) the
// instrument asks the program, which plays its module, as address 1.
class BusWindowsPty : public BusPtyTest {
protected:
    void SetUp() override {
        BusPtyTest::SetUp();
        if (HasFatalFailure())
            return;
        windows = std::make_unique<TestWindows>();
        register_production_windows(window_registry());
    }
    void release_bus() override {
        windows.reset();
        halvik_release();
    }

    // Opens the window of the menu entry; `drive` runs while it is open.
    void openFromMenu(const char* entry, const QString& window,
                      std::function<void(QDialog*)> drive) {
        host.onShow(window, std::move(drive));
        Frm_Kundenspezifisch menu(nullptr);
        trigger(&menu, QString::fromUtf8(entry));
        EXPECT_EQ(host.opened(), QStringList{window});
    }
    // The instrument's request and the answer it got (empty when none).
    QByteArray ask(const QByteArray& command, int baud) {
        if (!bridge)
            bridge.emplace(pty.masterFd(), &instrument,
                           PtyPeer::Options{.baud = baud, .echo = true});
        instrument.clearFrames();
        instrument.sendRequest(command);
        wait_until([this] { return !instrument.frames().isEmpty(); }, 3000);
        return instrument.frames().isEmpty() ? QByteArray() : instrument.frames().first().raw;
    }

    SimBusPeer instrument{1};
    std::unique_ptr<TestWindows> windows;
};

TEST_F(BusWindowsPty, TheRs485WindowPlaysTheOxygenSensorAt38400) {
    QByteArray answer;
    QString speed;
    openFromMenu("mnu_V5583_RS485", QStringLiteral("Frm_5583_RS485Initialisieren"),
                 [&](QDialog* w) {
                     click(w, QStringLiteral("But_Test"));
                     speed = port.settings();
                     answer = ask("G100", 38400);
                 });
    EXPECT_EQ(speed, QStringLiteral("38400,N,8,1"));
    ASSERT_EQ(answer.size(), 107);
    EXPECT_EQ(answer.left(8), QByteArray::fromHex("01 03 00 67 67 31 30 30"));
    EXPECT_EQ(answer.mid(8 + 32, 4), QByteArray::fromHex("41 A7 99 9A"));
    EXPECT_EQ(answer.right(3), QByteArray::fromHex("00 27 B6"));
    EXPECT_FALSE(shared().bus.g_halvik_active) << "closing the window ended the simulation";
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(BusWindowsPty, ThePhaseModuleSimulatorAnswersTheBoardAt57600) {
    QByteArray answer;
    QString speed;
    openFromMenu("mnu_V6217Sim", QStringLiteral("Frm_6217_PhasenmodulSimulator"), [&](QDialog* w) {
        click(w, QStringLiteral("But_SetDefault"));
        speed = port.settings();
        answer = ask("G100", 57600);
    });
    EXPECT_EQ(speed, QStringLiteral("57600,N,8,1"));
    EXPECT_EQ(answer,
              QByteArray::fromHex("01 03 00 20 67 31 30 30 42 20 00 00 40 A0 00 00 42 0C 00 "
                                  "00 4B 64 E1 C0 4C 98 96 80 42 05 33 33 00 00 22 11"));
    EXPECT_FALSE(shared().bus.g_halvik_active);
    EXPECT_TRUE(boxes.shown().isEmpty());
}

} // namespace
