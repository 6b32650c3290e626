/*
 * Drives the load cell's data interface window against a simulated instrument: a click sends
 * commands over the port, the simulator logs them and answers from its numbered words, and the
 * window shows the result in boxes and labels. Words, message answers and faults therefore have to
 * be in place before the click that uses them. Whole command lists are compared, so the log is
 * cleared between steps. The link flags and the port settings are shared state that the window
 * changes or obeys.
 */
#include "common/shared.h"
#include "instruments/loadcell/frm_5653dateninterface.h"
#include "support/calibration_fixture.h"

#include <QLabel>
#include <QLineEdit>

namespace {

using Fault = SimInstrument::Fault;

// The load cell's data interface on its four-wire line at 9600 baud.
class DataInterface : public CalibrationWindowTest {
protected:
    using Window = std::unique_ptr<Frm_5653Dateninterface>;

    // The qualifier is needed: this function hides the base class template of the same name, so an
    // unqualified call would find only this one.
    Window opened() { return CalibrationWindowTest::opened<Frm_5653Dateninterface>(); }
    static QString text(const Window& w, const char* name) { return box(w.get(), name)->text(); }
    static QString label(const Window& w, const char* name) {
        return find_child<QLabel>(w.get(), QString::fromUtf8(name))->text();
    }
};

TEST_F(DataInterface, LoadSwitchesToFourWiresAt9600) {
    // Start from the opposite of what is expected, so that the checks after opening prove a change
    // and not a default.
    shared().link.g_two_wire_mode = true;
    port.setSettings(QStringLiteral("19200,N,8,1"));
    Window w = opened();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("V5653-Dateninterface"));
    EXPECT_FALSE(shared().link.g_two_wire_mode);
    EXPECT_EQ(port.settings(), QStringLiteral("9600,N,8,1"));
    EXPECT_EQ(text(w, "Txt_4mA"), QStringLiteral("0"));
    EXPECT_EQ(text(w, "Txt_20mA"), QStringLiteral("0"));
    w->close();
    EXPECT_EQ(port.settings(), QStringLiteral("9600,N,8,1")) << "closing restores nothing";
    EXPECT_FALSE(shared().link.g_two_wire_mode);
}

TEST_F(DataInterface, CapturesShowTheWordHighlightedAndLeadOn) {
    Window w = opened();
    // Different values in the two words show which one a click read: 4 mA must come from word 2
    // and 20 mA from word 3.
    sim.setWord(2, 1234);
    sim.setWord(3, 4321);
    click(w.get(), "But_4mA");
    EXPECT_EQ(sim.commands(), QStringList({unlock(), "A0 0000"}) + reads({2}));
    EXPECT_EQ(text(w, "Txt_4mA"), QStringLiteral("1234"));
    EXPECT_TRUE(highlighted(box(w.get(), "Txt_4mA")));
    EXPECT_EQ(focused(), QStringLiteral("But_20mA"));
    sim.clearLog();
    click(w.get(), "But_20mA");
    EXPECT_EQ(sim.commands(), QStringList({unlock(), "A1 0000"}) + reads({3}));
    EXPECT_EQ(text(w, "Txt_20mA"), QStringLiteral("4321"));
    EXPECT_EQ(focused(), QStringLiteral("But_init"));
    sim.clearLog();
    click(w.get(), "But_init");
    EXPECT_EQ(sim.commands(), QStringList{"T7 0000"});
}

TEST_F(DataInterface, AFailedReadLeavesItsErrorText) {
    Window w = opened();
    shortTimeouts();
    sim.injectFault(Fault::Clean, 3); // T8, A0, T0
    // The faults fall on the frame after T0, one for each attempt of the link; with one fewer, the
    // last repeat would get its answer and the read would succeed.
    sim.injectFault(Fault::NoAnswer, Link::kAttempts);
    boxes.answer(PromptAnswer::Cancel);
    click(w.get(), "But_4mA");
    EXPECT_EQ(text(w, "Txt_4mA"), QStringLiteral("Fehler Timeout Kommunikation"));
    EXPECT_FALSE(highlighted(box(w.get(), "Txt_4mA")));
}

TEST_F(DataInterface, ReadOutShowsFirmwareMinimumAndMaximum) {
    Window w = opened();
    // Word 1 holds the version times one hundred: 101 is shown as v1.01.
    sim.setWord(1, 101);
    sim.setWord(2, 500);
    sim.setWord(3, 3900);
    click(w.get(), "But_read");
    EXPECT_EQ(sim.commands(), reads({1, 2, 3}));
    EXPECT_EQ(label(w, "Lbl_firmware"), QStringLiteral("Firmware: v1.01"));
    EXPECT_EQ(label(w, "Lbl_min"), QStringLiteral("Min:   500"));
    EXPECT_EQ(label(w, "Lbl_max"), QStringLiteral("Max:   3900"));
}

TEST_F(DataInterface, DemoAndNoPortValues) {
    shared().link.g_demo_mode = true;
    Window w = opened();
    click(w.get(), "But_4mA");
    EXPECT_EQ(text(w, "Txt_4mA"), QStringLiteral("Demo"));
    EXPECT_FALSE(highlighted(box(w.get(), "Txt_4mA"))) << "nothing was captured";
    EXPECT_NE(focused(), QStringLiteral("But_20mA")) << "the step does not lead on";
    click(w.get(), "But_20mA");
    EXPECT_EQ(text(w, "Txt_20mA"), QStringLiteral("Demo"));
    EXPECT_NE(focused(), QStringLiteral("But_init"));
    click(w.get(), "But_read");
    EXPECT_EQ(label(w, "Lbl_firmware"), QStringLiteral("Firmware: Demo"));
    EXPECT_EQ(label(w, "Lbl_min"), QStringLiteral("Min:   Demo"));
    EXPECT_EQ(label(w, "Lbl_max"), QStringLiteral("Max:   Demo"));
    EXPECT_TRUE(sim.commands().isEmpty());

    // Demo mode goes off before the second window opens, so its "Demo" texts can come only from
    // the missing port.
    shared().link.g_demo_mode = false;
    shared().link.g_no_port = true;
    Window offline = opened();
    click(offline.get(), "But_4mA");
    EXPECT_NE(focused(), QStringLiteral("But_20mA"));
    click(offline.get(), "But_20mA");
    EXPECT_NE(focused(), QStringLiteral("But_init"));
    EXPECT_EQ(text(offline, "Txt_4mA"), QStringLiteral("Demo"));
    EXPECT_EQ(text(offline, "Txt_20mA"), QStringLiteral("Demo"));
    EXPECT_TRUE(sim.commands().isEmpty());
}

} // namespace
