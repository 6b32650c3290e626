#include "app/frm_kundenspezifisch.h"
#include "common/shared.h"
#include "common/window_registry.h"
#include "support/logged_frame.h"
#include "support/pty_link_fixture.h"
#include "support/test_codes.h"
#include "support/widgets.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>

namespace {

// The V5583 one-wire mV calibration end to end: the service menu's item
// opens it on the production serial port over a pty, it turns the line to
// 19200 baud two-wire, and its steps reach the simulated module.
class SensorModulePty : public PtyLinkFixture {
protected:
    void SetUp() override {
        PtyLinkFixture::SetUp();
        TestCodes::store(*store);
        connect_line(4, {.baud = 19200, .echo = true});
        LinkTiming& t = link().timing();
        t.two_wire_reply_ms = 300; // margin for a loaded machine
        t.two_wire_start_pause_ms = 1;
        t.two_wire_char_pause_ms = 0;
        t.echo_ms = 80;
        sim.setReplyDelay(40);
        window_registry().clear();
        register_production_windows(window_registry());
    }

    void TearDown() override {
        window_registry().clear();
        PtyLinkFixture::TearDown();
    }
};

TEST_F(SensorModulePty, MillivoltCalibrationFromTheServiceMenu) {
    bool driven = false;
    host.onShow(QStringLiteral("Frm_5583_mV_Initialisieren"), [&](QDialog* w) {
        driven = true;
        EXPECT_EQ(port.settings(), QStringLiteral("19200,N,8,1"));
        EXPECT_TRUE(shared().link.g_two_wire_mode);
        sim.clearLog();
        click(w, "But_0mV");
        enter_text(w, "Txt_0mV", "1.0");
        enter_text(w, "Txt_m500mV", "-498.0");
        enter_text(w, "Txt_p500mV", "502.0");
        click(w, "But_Messen");
        EXPECT_EQ(find_child<QLabel>(w, "Lab_nullDig")->text(), QStringLiteral("4143"));
    });
    Frm_Kundenspezifisch menu(nullptr);
    trigger(&menu, QStringLiteral("mnu_V5583_mV"));
    EXPECT_TRUE(driven);
    EXPECT_EQ(sim.commands(), (QStringList{logged_unlock(), "A7 1036", "A6 01E5", "A7 102F",
                                           "A8 1E69", "T7 0000"}));
    EXPECT_TRUE(boxes.shown().isEmpty());
    for (const SimFrame& f : sim.frames())
        EXPECT_TRUE(f.valid);
}

} // namespace
