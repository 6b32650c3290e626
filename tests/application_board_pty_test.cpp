#include "app/frm_kundenspezifisch.h"
#include "common/shared.h"
#include "common/window_registry.h"
#include "link/halvik_frame.h"
#include "link/halvik_port.h"
#include "link/halvik_receiver.h"
#include "link/halvik_session.h"
#include "link/qt_serial_port.h"
#include "support/bus_pty_fixture.h"
#include "support/pty_pair.h"
#include "support/pty_peer.h"
#include "support/sim_bus_peer.h"
#include "support/widgets.h"

#include <QDialog>
#include <QLineEdit>
#include <optional>

namespace {

// The application board end to end: the service menu's entry opens the
// window, which talks over the real serial port path on a pty (38400 baud,
// the echo of a two-wire line) to the simulated board.
class AppBoardPtyTest : public BusPtyTest {
protected:
    void SetUp() override {
        BusPtyTest::SetUp();
        if (HasFatalFailure())
            return;
        window_registry().clear();
        register_production_windows(window_registry());
    }
    void release_bus() override {
        window_registry().clear();
        halvik_release();
    }
};

TEST_F(AppBoardPtyTest, TheServiceMenuOpensTheWindowAndGetO2ShowsTheBoardsValues) {
    SimBusPeer board(kHalvikModule);
    board.answer_delay_ms = 100; // the echo has passed as a frame of its own
    std::array<float, 16> values{};
    values[9] = 8.25f;
    values[12] = 24.5f;
    values[13] = 39.75f;
    board.setG100Values(values);
    bridge.emplace(pty.masterFd(), &board, PtyPeer::Options{.baud = kHalvikBaud, .echo = true});

    QString phi, tm, tb, speed;
    host.onShow(QStringLiteral("Frm_6217_Init_Applikationmodul"), [&](QDialog* w) {
        speed = port.settings();
        click(w, "But_GetO2_G100");
        phi = find_child<QLineEdit>(w, "Txt_Phi_raw_filtered")->text();
        tm = find_child<QLineEdit>(w, "Txt_Tm")->text();
        tb = find_child<QLineEdit>(w, "Txt_Tb")->text();
    });
    Frm_Kundenspezifisch menu(nullptr);
    trigger(&menu, QStringLiteral("mnu_V6217"));
    EXPECT_EQ(host.opened(), QStringList{QStringLiteral("Frm_6217_Init_Applikationmodul")});
    EXPECT_EQ(speed, QStringLiteral("38400,N,8,1"));
    ASSERT_EQ(board.frames().size(), 1);
    EXPECT_EQ(board.frames()[0].raw, QByteArray::fromHex("03 01 00 06 47 31 30 30 06 D9"));
    EXPECT_EQ(tm, QStringLiteral("24.500"));
    EXPECT_EQ(tb, QStringLiteral("39.750"));
    EXPECT_EQ(phi, QStringLiteral("8.250"));
    EXPECT_TRUE(boxes.shown().isEmpty());
    // The window has closed: the line is the ASCII link's again.
    EXPECT_FALSE(shared().bus.g_halvik_active);
}

} // namespace
