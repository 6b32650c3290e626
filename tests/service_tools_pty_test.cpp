/*
 * Runs two service tools from the menu entry down to the bytes on a pseudo terminal. In the first
 * test the simulator answers; in the second the test itself reads and writes the other end. The
 * work on each tool happens in a callback that the host runs when the window is shown, so it has
 * to be set before the menu entry is triggered, and the flag driven proves that it ran.
 */
#include "app/frm_kundenspezifisch.h"
#include "common/shared.h"
#include "common/window_registry.h"
#include "support/pty_link_fixture.h"
#include "support/test_codes.h"
#include "support/wait_until.h"
#include "support/widgets.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <termios.h>

namespace {

// The service tools opened from the service menu, on the production serial
// port over a pty: the shell left the line open at 9600 baud as COM4.
class ServiceToolsPty : public PtyLinkFixture {
protected:
    void SetUp() override {
        PtyLinkFixture::SetUp();
        TestCodes::store(*store);
        connect_line(4, {.baud = 19200});
        // The registry is global: it starts empty so that only the production windows are in it,
        // and TearDown empties it again for the tests that follow.
        window_registry().clear();
        register_production_windows(window_registry());
    }

    void TearDown() override {
        window_registry().clear();
        PtyLinkFixture::TearDown();
    }

    // Asks the terminal itself, not the port object, so it shows the speed that really took
    // effect. The result is a termios constant such as B19200, not a plain number of baud.
    speed_t lineSpeed() const {
        termios t{};
        tcgetattr(pty.slaveFd(), &t);
        return cfgetospeed(&t);
    }
};

TEST_F(ServiceToolsPty, V5521CalibrationReadsTheTransmitterAt19200) {
    // The version is read by its hex digits: 0x231 shows as V2.31.
    sim.setWord(13, 0x231);
    // The index selects the value, and each field places its own decimal point: 1234 shows as
    // 123.4, 253 as 25.3, 225 as 2.25, while 3890 stays whole.
    const QHash<int, qint32> values{{0, 1234}, {1, 253},  {5, 225},  {6, 500},
                                    {7, 234},  {8, 3890}, {9, 1800}, {2, 0x45}};
    sim.onCommand(QStringLiteral("T9"), [&](const SimFrame& f) -> std::optional<SimReply> {
        return SimReply::data(values.value(f.value), "T9");
    });

    bool driven = false;
    host.onShow(QStringLiteral("Frm_5521Initialisieren"), [&](QDialog* w) {
        driven = true;
        EXPECT_EQ(port.settings(), QStringLiteral("19200,N,8,1"));
        EXPECT_EQ(lineSpeed(), static_cast<speed_t>(B19200));
        EXPECT_EQ(find_child<QLabel>(w, "Lbl_Firmware")->text(), QStringLiteral("Firmware: V2.31"));
        click(w, "But_DatenLesen");
        EXPECT_EQ(find_child<QLineEdit>(w, "Txt_Messsignal")->text(), QStringLiteral("123.4"));
        EXPECT_EQ(find_child<QLineEdit>(w, "Txt_Temperatur")->text(), QStringLiteral("25.3"));
        EXPECT_EQ(find_child<QLineEdit>(w, "Txt_Steilheit")->text(), QStringLiteral("2.25"));
        EXPECT_EQ(find_child<QLineEdit>(w, "Txt_Eingang_Max")->text(), QStringLiteral("3890"));
        EXPECT_EQ(find_child<QLineEdit>(w, "Txt_Alarmverzögerung")->text(), QStringLiteral("1800"));
    });
    Frm_Kundenspezifisch menu(nullptr);
    trigger(&menu, QStringLiteral("mnu_V5521_Leitwert"));
    EXPECT_TRUE(driven);
    EXPECT_EQ(host.opened(), QStringList{QStringLiteral("Frm_5521Initialisieren")});
    QStringList reads;
    for (const SimFrame& f : sim.frames())
        if (f.command == QStringLiteral("T9"))
            reads << QString::number(f.value);
    // The order is part of the check: index 2 is read last, after 9. Other commands sent on
    // opening are filtered out.
    EXPECT_EQ(reads, QStringList({"0", "1", "5", "6", "7", "8", "9", "2"}));
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(ServiceToolsPty, ModbusToolSendsTheDesignFrameAndFetchesTheAnswer) {
    peer.reset(); // the test is the other end of the line
    // Reopened at 19200 on purpose, so the 9600 seen in the callback can only come from the tool.
    port.close();
    ASSERT_TRUE(port.setSettings(QStringLiteral("19200,N,8,1")));
    ASSERT_TRUE(port.open());
    const QByteArray answer = ":01030C00650066010000010010A1\r\n";

    bool driven = false;
    host.onShow(QStringLiteral("Frm_5376Modbus"), [&](QDialog* w) {
        driven = true;
        EXPECT_EQ(lineSpeed(), static_cast<speed_t>(B9600));
        click(w, "But_uebertragen");
        // 17 bytes: the colon, 14 hex digits, CR and LF. The check byte makes the sum zero:
        // 01+03+00+64+00+06 is 6E hex, and 6E+92 is 100.
        EXPECT_EQ(pty.readMaster(17), QByteArray(":01030064000692\r\n"));
        ASSERT_TRUE(pty.writeMaster(answer));
        // The bytes arrive with a delay, so the button is clicked only when the whole answer is
        // waiting; otherwise it could fetch a part.
        ASSERT_TRUE(wait_until([&] { return port.bytesWaiting() >= answer.size(); }));
        click(w, "But_Antworthohlen");
        EXPECT_EQ(find_child<QLineEdit>(w, "Txt_Antwort")->text(), QString::fromLatin1(answer));
    });
    Frm_Kundenspezifisch menu(nullptr);
    trigger(&menu, QStringLiteral("mnu_V5376_Modbus"));
    EXPECT_TRUE(driven);
    EXPECT_EQ(port.settings(), QStringLiteral("9600,N,8,1"))
        << "the port stays as the tool left it";
    EXPECT_TRUE(boxes.shown().isEmpty());
}

} // namespace
