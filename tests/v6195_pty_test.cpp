#include "app/frm_kundenspezifisch.h"
#include "common/shared.h"
#include "link/qt_serial_port.h"
#include "support/v6195_fixture.h"
#include "support/wait_until.h"

#include <QDialog>
#include <QLineEdit>

namespace {

// The V6195 window from the service menu, on the production serial port: the
// shell left COM1 open at 9600 baud for the ASCII link, and the module behind
// the same line answers Modbus only.
class V6195Pty : public V6195Test {
protected:
    void SetUp() override {
        V6195Test::SetUp();
        line.setPortNumber(1);
        ASSERT_TRUE(line.open());
        set_serial_port(&line);
    }
    void TearDown() override {
        set_serial_port(&port);
        V6195Test::TearDown();
    }

    QtSerialPort line;
};

TEST_F(V6195Pty, TheServiceEntryOpensTheWindowOnTheShellsLine) {
    set_measured(20.0f, 25.0f);
    server.setRegister(100, 10002);
    server.setRegister(103, 321);
    server.setRegister(201, 0xFFFF);
    bool driven = false;
    host.onShow(QStringLiteral("Frm_6195_initialisieren"), [&](QDialog* w) {
        driven = true;
        EXPECT_FALSE(line.isOpen()); // lent to the Modbus master
        click(w, QStringLiteral("But_Verbindung"));
        EXPECT_EQ(find_child<QLineEdit>(w, QStringLiteral("Txt_HwVersion"))->text(),
                  QStringLiteral("10002"));
        EXPECT_EQ(find_child<QLineEdit>(w, QStringLiteral("Txt_SerialNumber"))->text(),
                  QStringLiteral("321"));
        EXPECT_TRUE(wait_for_text(w, QStringLiteral("Txt_Leitwert"), QStringLiteral("20.00")));
        EXPECT_EQ(find_child<QLineEdit>(w, QStringLiteral("Txt_Temperatur"))->text(),
                  QStringLiteral("25.00"));
        EXPECT_TRUE(wait_for_text(w, QStringLiteral("Txt_Reg200_1"), QStringLiteral("-1")));
    });
    Frm_Kundenspezifisch menu(nullptr);
    trigger(&menu, QStringLiteral("mnu_V6195"));
    EXPECT_TRUE(driven);
    EXPECT_EQ(host.opened(), QStringList{QStringLiteral("Frm_6195_initialisieren")});
    EXPECT_EQ(server.requestTexts().value(0).left(2), QStringLiteral("7F"));
    EXPECT_TRUE(line.isOpen()); // back to the ASCII link
    EXPECT_EQ(line.deviceName(), server.device());
    EXPECT_TRUE(boxes.shown().isEmpty());
}

} // namespace
