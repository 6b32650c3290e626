/*
 * Exercises the general load-cell calibration window: the guided steps with their highlight, the
 * capture of the input points, the correction of the output currents, the hardware configuration
 * and the read-out. What a step sends and shows depends on the chosen hardware and software
 * targets, which the window loads from the settings at opening and saves at closing; a test
 * therefore stores its targets first. The simulated module supplies captures and readings, and the
 * command log shows what was sent. In demo mode or without a port nothing may be sent, and no text
 * may pass for a measured value.
 */
#include "common/back_color.h"
#include "common/settings.h"
#include "common/shared.h"
#include "instruments/calibration/step_highlight.h"
#include "instruments/loadcell/frm_5653waegezelle.h"
#include "link/link.h"
#include "support/calibration_fixture.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

const QString kV5653Section = QStringLiteral("V5653");

// The general load-cell calibration against the simulated module on its
// two-wire line: "A0"/"A1" capture into words 1 and 2, "T9" answers the
// present reading and the firmware.
class LoadCellCalibrationWindow : public CalibrationWindowTest {
protected:
    using Window = std::unique_ptr<Frm_5653Waegezelle>;

    void SetUp() override {
        CalibrationWindowTest::SetUp();
        useTwoWire();
        // The handler changes word 1 and gives no reply of its own. Only a window that reads the
        // word back afterwards can show the 250.
        sim.onCommand(QStringLiteral("A0"), [this](const SimFrame&) -> std::optional<SimReply> {
            sim.setWord(1, 250);
            return std::nullopt;
        });
        sim.onCommand(QStringLiteral("A1"), [this](const SimFrame&) -> std::optional<SimReply> {
            sim.setWord(2, 3700);
            return std::nullopt;
        });
        // The value sent with T9 selects the answer: 1 asks for the firmware, where 101 is shown
        // as 1.01, and other values get the reading 1900.
        sim.onCommand(QStringLiteral("T9"), [this](const SimFrame& f) -> std::optional<SimReply> {
            return SimReply::data(f.value == 1 ? 101 : 1900, "T9");
        });
    }

    // Has to run before the window opens, since the targets are loaded then. The settings keep a
    // bool as the text "True" or "False".
    void store(const char* key, bool value) { settings().saveBool(kV5653Section, key, value); }
    Window opened() { return CalibrationWindowTest::opened<Frm_5653Waegezelle>(); }
    static QString text(const Window& w, const char* name) { return box(w.get(), name)->text(); }
    static bool marked(QWidget* w) { return back_color(w) == StepHighlight::kColor; }
    // Presses each output button before its reading is entered, 20 mA first as the highlight
    // suggests. "Messen" needs a number in both boxes before it sends anything.
    void readings(const Window& w, const char* r20, const char* r4) {
        click(w.get(), "But_20mA");
        enter_text(w.get(), "Txt_20mA", r20);
        click(w.get(), "But_4mA");
        enter_text(w.get(), "Txt_4mA", r4);
    }
};

// With nothing stored the window falls back on these targets. They leave the middle capture, the
// raw data and the extrapolation disabled, which the list below checks by name.
TEST_F(LoadCellCalibrationWindow, FirstOpeningChoosesHardware03AndSoftware100) {
    Window w = opened();
    EXPECT_TRUE(option(w.get(), "Opt_HWV03")->isChecked());
    EXPECT_TRUE(option(w.get(), "Opt_Ver00")->isChecked());
    EXPECT_FALSE(find_child<QCheckBox>(w.get(), "Chk_ExtPowerSupply")->isChecked());
    EXPECT_FALSE(find_child<QCheckBox>(w.get(), "Chk_Offset")->isChecked());
    for (const char* off : {"But_EMitte", "Txt_EMitte", "Txt_Eingang_Rohdaten", "But_Rohdaten",
                            "Txt_EndGewicht", "Txt_RohdatenX", "But_RohdatenRechnen"})
        EXPECT_FALSE(find_child<QWidget>(w.get(), off)->isEnabled()) << off;
    EXPECT_TRUE(box(w.get(), "Txt_Eichgewicht")->isEnabled());
    EXPECT_TRUE(marked(button(w.get(), "But_20mA")));
    EXPECT_TRUE(shared().link.g_two_wire_mode);
    EXPECT_EQ(port.settings(), QStringLiteral("19200,N,8,1"));
}

TEST_F(LoadCellCalibrationWindow, TheGuidedStepsOfHardware03) {
    Window w = opened();
    // The 4 mA button works although the highlight is on the 20 mA button: the guidance suggests
    // an order and does not enforce it.
    click(w.get(), "But_4mA");
    EXPECT_EQ(sim.commands(), (QStringList{unlock(), logged("A2", 50)}));
    // The box is filled with the start of the number and gets the focus, so only the decimals are
    // left to type.
    EXPECT_EQ(text(w, "Txt_4mA"), QStringLiteral("4."));
    EXPECT_TRUE(marked(box(w.get(), "Txt_4mA")));
    EXPECT_EQ(focused(), QStringLiteral("Txt_4mA"));

    sim.clearLog();
    click(w.get(), "But_20mA");
    // 50 and 900 are the codes that hardware 03 drives for 4 mA and 20 mA. Other hardware targets
    // have codes of their own.
    EXPECT_EQ(sim.commands(), (QStringList{unlock(), logged("A3", 900)}));
    enter_text(w.get(), "Txt_20mA", "20");
    // A reading is brought to a fixed format when entered: four decimals for 20 mA, three for 4
    // mA.
    EXPECT_EQ(text(w, "Txt_20mA"), QStringLiteral("20.0000"));
    EXPECT_TRUE(marked(button(w.get(), "But_4mA")));
    click(w.get(), "But_4mA");
    enter_text(w.get(), "Txt_4mA", "4");
    EXPECT_EQ(text(w, "Txt_4mA"), QStringLiteral("4.000"));
    EXPECT_TRUE(marked(button(w.get(), "But_ENull")));

    // Software 1.00 captures without reading back.
    sim.clearLog();
    click(w.get(), "But_ENull");
    EXPECT_EQ(sim.commands(), (QStringList{unlock(), logged("A0", 0)}));
    EXPECT_EQ(text(w, "Txt_Eingang_Min"), QString());
    EXPECT_TRUE(marked(button(w.get(), "But_GEingang")));
    click(w.get(), "But_GEingang");
    EXPECT_TRUE(marked(button(w.get(), "But_Messen")));

    sim.clearLog();
    // Readings of exactly 20 and 4 need no correction, so the codes go out again as 50 and 900.
    // Word 10 then gets the configuration, 0 for this hardware without options, and T7 comes last.
    click(w.get(), "But_Messen");
    EXPECT_EQ(sim.commands(), (QStringList{logged("A2", 50), logged("A3", 900), logged("T0", 10),
                                           logged("T1", 0), logged("T7", 0)}));
    // After the last step the highlight returns to the first one, ready for another round.
    EXPECT_TRUE(marked(button(w.get(), "But_20mA")));
    EXPECT_EQ(focused(), QStringLiteral("But_20mA"));
}

// Software 1.01 is stored because it reads a capture back and so would put a number into the box.
// Offline the box must say "Demo" instead.
TEST_F(LoadCellCalibrationWindow, OfflineNoStepGoesOn) {
    store("Target Version 00", false);
    store("Target Version 01", true);
    for (const bool noPort : {false, true}) {
        SCOPED_TRACE(noPort ? "no port" : "demo mode");
        // Exactly one of the two flags is set in each pass, so each has to be enough by itself.
        shared().link.g_demo_mode = !noPort;
        shared().link.g_no_port = noPort;
        // Without this the box of the first pass would still count in the size checks of the
        // second.
        boxes.clear();
        Window w = CalibrationWindowTest::open<Frm_5653Waegezelle>();
        // Where to begin is shown; no step is ever over.
        ASSERT_TRUE(marked(button(w.get(), "But_20mA")));
        click(w.get(), "But_ENull");
        EXPECT_EQ(text(w, "Txt_Eingang_Min"), QStringLiteral("Demo"));
        EXPECT_FALSE(marked(button(w.get(), "But_GEingang")));
        EXPECT_TRUE(marked(button(w.get(), "But_20mA")));
        EXPECT_TRUE(boxes.shown().isEmpty());
        // The output was not driven: its box does not wait for a reading.
        boxes.answer(PromptAnswer::Ok);
        click(w.get(), "But_20mA");
        ASSERT_EQ(boxes.shown().size(), 1);
        EXPECT_EQ(boxes.shown().last().text,
                  QStringLiteral("Demo Modus: es wurde nichts ins Gerät programmiert."));
        EXPECT_FALSE(marked(box(w.get(), "Txt_20mA")));
        EXPECT_NE(text(w, "Txt_20mA"), QStringLiteral("20."));
        EXPECT_TRUE(sim.frames().isEmpty());
    }
}

// A capture is followed by a read of its word, word 1 after A0 and word 2 after A1. The maximum
// lands in three boxes, as it is also the starting value for the raw data and the extrapolation.
TEST_F(LoadCellCalibrationWindow, Software101ReadsTheCapturesBack) {
    store("Target Version 00", false);
    store("Target Version 01", true);
    Window w = opened();
    click(w.get(), "But_ENull");
    EXPECT_EQ(sim.commands(), (QStringList{unlock(), logged("A0", 0)} + reads({1})));
    EXPECT_EQ(text(w, "Txt_Eingang_Min"), QStringLiteral("250"));
    sim.clearLog();
    click(w.get(), "But_GEingang");
    EXPECT_EQ(sim.commands(), (QStringList{unlock(), logged("A1", 0)} + reads({2})));
    for (const char* b : {"Txt_Eingang_Max", "Txt_RohdatenX", "Txt_Eingang_Rohdaten"})
        EXPECT_EQ(text(w, b), QStringLiteral("3700")) << b;
}

// Word 10 is a sum of bits: 1 for the 22-bit converter, 2 for the external supply, 4 for the
// offset. Going from 22 to 12 bits checks that the first one is also cleared, and both check boxes
// together give 2 + 4 = 6.
TEST_F(LoadCellCalibrationWindow, HardwareTargetsSetAndClearTheConverterBit) {
    Window w = opened();
    option(w.get(), "Opt_HWV08_22Bit")->click();
    EXPECT_TRUE(button(w.get(), "But_EMitte")->isEnabled());
    // The readings are entered once and serve for all three runs of "Messen", as changing a target
    // does not empty the boxes.
    readings(w, "20", "4");
    sim.clearLog();
    click(w.get(), "But_Messen");
    EXPECT_EQ(sim.word(10), 1);
    EXPECT_TRUE(sim.commands().contains(logged("A3", 15200)));

    option(w.get(), "Opt_HWV08_12Bit")->click();
    click(w.get(), "But_Messen");
    EXPECT_EQ(sim.word(10), 0);

    find_child<QCheckBox>(w.get(), "Chk_ExtPowerSupply")->click();
    find_child<QCheckBox>(w.get(), "Chk_Offset")->click();
    click(w.get(), "But_Messen");
    EXPECT_EQ(sim.word(10), 6);
}

// A number that is too high is cut to 25.0000 and the user is told. A text stays as typed instead
// of becoming a number, since a made-up current would falsify the correction.
TEST_F(LoadCellCalibrationWindow, CurrentReadingsAreBoundedAndATextIsNoReading) {
    Window w = opened();
    click(w.get(), "But_20mA");
    boxes.answer(PromptAnswer::Ok);
    enter_text(w.get(), "Txt_20mA", "30");
    EXPECT_EQ(boxes.shown().last().text, QStringLiteral("Der Wert ist zu hoch, er wird angepasst"));
    EXPECT_EQ(boxes.shown().last().title, QStringLiteral("Wertanpassen"));
    EXPECT_EQ(text(w, "Txt_20mA"), QStringLiteral("25.0000"));

    click(w.get(), "But_20mA");
    boxes.answer(PromptAnswer::Ok);
    enter_text(w.get(), "Txt_20mA", "abc");
    EXPECT_EQ(text(w, "Txt_20mA"), QStringLiteral("abc")) << "no reading is shown";
    EXPECT_EQ(boxes.shown().last().text,
              QStringLiteral("Es sind nur Werte zwischen 0.00 und 20.00 möglich!"));
    EXPECT_EQ(boxes.shown().last().title, QStringLiteral("Falscheingabe"));
    EXPECT_TRUE(marked(box(w.get(), "Txt_20mA"))) << "the guidance stays";

    click(w.get(), "But_4mA");
    enter_text(w.get(), "Txt_4mA", "4");
    // The 20 mA box still holds "abc", so "Messen" has to refuse although the 4 mA reading is
    // good.
    sim.clearLog();
    boxes.answer(PromptAnswer::Ok);
    click(w.get(), "But_Messen");
    EXPECT_EQ(boxes.shown().last().title, QStringLiteral("Falscheingabe"));
    EXPECT_TRUE(sim.commands().isEmpty());

    // A text in the 4 mA box is no reading: "Messen" says so again.
    click(w.get(), "But_20mA");
    // Puts the 20 mA reading right first, so that the next refusal can come only from the 4 mA
    // box. Two answers are needed, one when the text is entered and one when "Messen" is pressed.
    enter_text(w.get(), "Txt_20mA", "20");
    click(w.get(), "But_4mA");
    boxes.answer(PromptAnswer::Ok);
    enter_text(w.get(), "Txt_4mA", "x");
    EXPECT_EQ(text(w, "Txt_4mA"), QStringLiteral("x"));
    sim.clearLog();
    boxes.answer(PromptAnswer::Ok);
    click(w.get(), "But_Messen");
    EXPECT_EQ(boxes.shown().last().title, QStringLiteral("Falscheingabe"));
    EXPECT_TRUE(sim.commands().isEmpty());
}

// Readings of 18.0 and 5.5 span 12.5 mA instead of 16, so the codes would have to move apart, and
// one of them leaves the range the output can take. The check comes before the first command:
// neither a code nor word 10 is sent.
TEST_F(LoadCellCalibrationWindow, CodesOutsideTheOutputAreRefused) {
    store("Target Hardware Version 03", false);
    store("Target Hardware Version 08 22Bit", true);
    Window w = opened();
    readings(w, "18.0", "5.5");
    sim.clearLog();
    boxes.answer(PromptAnswer::Ok);
    click(w.get(), "But_Messen");
    ASSERT_FALSE(boxes.shown().isEmpty());
    EXPECT_TRUE(boxes.shown().last().text.contains(QStringLiteral("65535")));
    EXPECT_TRUE(sim.commands().isEmpty()) << "never a wrapped pattern";
}

// The 22-bit converter gives 1 and the offset 4, together the 5 in word 10. Only the configuration
// goes out, no output code, and it is saved both as the single targets and as the finished word.
TEST_F(LoadCellCalibrationWindow, HardwareConfigurationIsWrittenAndSaved) {
    Window w = opened();
    option(w.get(), "Opt_HWV08_22Bit")->click();
    find_child<QCheckBox>(w.get(), "Chk_Offset")->click();
    sim.clearLog();
    boxes.answer(PromptAnswer::Ok);
    click(w.get(), "But_HWConfig");
    EXPECT_EQ(sim.commands(),
              (QStringList{unlock(), logged("T0", 10), logged("T1", 5), logged("T7", 0)}));
    EXPECT_EQ(boxes.shown().last().text,
              QStringLiteral("Übertragung erfolgreich, Gerät bitte neu starten!"));
    EXPECT_EQ(boxes.shown().last().title, QStringLiteral("Übertragung erfolgreich"));
    // A real transfer shows no icon, whereas a demo run shows the information icon.
    EXPECT_EQ(boxes.shown().last().icon, PromptIcon::None);
    EXPECT_EQ(settings().get(kV5653Section, "Target Hardware Version 08 22Bit"),
              QStringLiteral("True"));
    EXPECT_EQ(settings().get(kV5653Section, "Target Hardware Version 03"), QStringLiteral("False"));
    EXPECT_EQ(settings().get(kV5653Section, "iI16_Config"), QStringLiteral("5"));
}

TEST_F(LoadCellCalibrationWindow, HardwareConfigurationOfflineNeverSaysItWasTransferred) {
    const QString demoText = QStringLiteral("Demo Modus: es wurde nichts ins Gerät programmiert.");
    const QString transferred = QStringLiteral("Übertragung erfolgreich, Gerät bitte neu starten!");
    // Every unanswered attempt below has to run into its timeout.
    shortTimeouts();
    Window w = opened();
    EXPECT_EQ(w->windowTitle().contains(QStringLiteral("Demo")), false);
    // The module does not answer the unlock: demo mode is chosen in the
    // link's box, which fails this run, and the window shows the mode.
    sim.injectFault(SimInstrument::Fault::NoAnswer, Link::kAttempts);
    // The fault covers as many attempts as the link makes, so no repetition gets through. The
    // link's own question appears first and the failure of the run second, and the answers are
    // queued in that order.
    boxes.answer(PromptAnswer::Ok); // demo mode
    boxes.answer(PromptAnswer::Ok); // the run's failure
    click(w.get(), "But_HWConfig");
    ASSERT_EQ(boxes.shown().size(), 2);
    EXPECT_EQ(boxes.shown()[1].text,
              QStringLiteral("Demo Modus gewählt: die Werte wurden nicht ins Gerät programmiert."));
    EXPECT_TRUE(w->windowTitle().startsWith(QStringLiteral("Demo Modus – ")));
    // A second press is a demo run: nothing sent, and it says so.
    sim.clearLog();
    // Empties the list of the failed run, so that the size check counts only the box of the second
    // press.
    boxes.clear();
    boxes.answer(PromptAnswer::Ok);
    click(w.get(), "But_HWConfig");
    EXPECT_TRUE(sim.frames().isEmpty());
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text, demoText);
    EXPECT_EQ(boxes.shown()[0].icon, PromptIcon::Information);
    // Leaving demo mode takes the mark away at once.
    shared().link.g_demo_mode = false;
    EXPECT_FALSE(w->windowTitle().contains(QStringLiteral("Demo")));

    // Without a port the same.
    shared().link.g_no_port = true;
    Window offline = opened();
    EXPECT_TRUE(
        offline->windowTitle().startsWith(QStringLiteral("Demo Modus, kein Serialport – ")));
    boxes.clear();
    boxes.answer(PromptAnswer::Ok);
    click(offline.get(), "But_HWConfig");
    EXPECT_TRUE(sim.frames().isEmpty());
    EXPECT_EQ(boxes.texts(), QStringList{demoText});
    EXPECT_FALSE(boxes.texts().contains(transferred));
}

// The inner block destroys the first window before the second opens, so the choices can reach the
// second one only through the settings.
TEST_F(LoadCellCalibrationWindow, TargetsAreSavedAtClosingAndRestored) {
    {
        Window w = opened();
        option(w.get(), "Opt_HWV05")->click();
        option(w.get(), "Opt_Ver2")->click();
        w->reject();
        EXPECT_FALSE(shared().link.g_two_wire_mode);
    }
    Window again = opened();
    EXPECT_TRUE(option(again.get(), "Opt_HWV05")->isChecked());
    EXPECT_TRUE(option(again.get(), "Opt_Ver2")->isChecked());
    // This button is disabled with the default targets, so its state shows that the restored
    // choice also took effect.
    EXPECT_TRUE(button(again.get(), "But_Rohdaten")->isEnabled());
    click(again.get(), "But_20mA");
    // 3800 is the 20 mA code of hardware 05, where hardware 03 would send 900.
    EXPECT_EQ(sim.commands().last(), logged("A3", 3800));
}

// Closing normally saves the targets. Here the port fails before they are loaded, so the options
// do not show what is stored, and saving them would overwrite hardware 05.
TEST_F(LoadCellCalibrationWindow, AFailedPortAtOpeningSavesNoTargetsItNeverLoaded) {
    store("Target Hardware Version 03", false);
    store("Target Hardware Version 05", true);
    port.setPortAvailable(1, false);
    boxes.answer(PromptAnswer::Ok);
    Window w = open<Frm_5653Waegezelle>();
    EXPECT_EQ(boxes.shown().last().text, QStringLiteral("Serialport nicht mehr verfügbar!"));
    EXPECT_EQ(boxes.shown().last().title, QStringLiteral("Kommunikationsfehler"));
    w->reject();
    EXPECT_EQ(settings().get(kV5653Section, "Target Hardware Version 05"), QStringLiteral("True"));
    EXPECT_EQ(settings().get(kV5653Section, "Target Hardware Version 03"), QStringLiteral("False"));
}

TEST_F(LoadCellCalibrationWindow, MiddleCaptureStoresThePresentReading) {
    store("Target Hardware Version 03", false);
    store("Target Hardware Version 05", true);
    Window w = opened();
    // No command of the module captures the middle. The window fetches the reading itself, writes
    // it to word 9 and reads that back; T9 with value 0 gets the fixture's 1900.
    click(w.get(), "But_EMitte");
    EXPECT_EQ(sim.commands(),
              (QStringList{logged("A4", 0), logged("T9", 0), logged("T0", 9), logged("T1", 1900)} +
               reads({9})));
    EXPECT_EQ(text(w, "Txt_EMitte"), QStringLiteral("1900"));
    EXPECT_TRUE(marked(button(w.get(), "But_GEingang")));
}

TEST_F(LoadCellCalibrationWindow, DemoReadOut) {
    Window w = opened();
    // Set after the window has opened, so the read-out has to look at the mode when the button is
    // pressed.
    shared().link.g_demo_mode = true;
    click(w.get(), "But_EEPROMLesen");
    QStringList shown;
    for (const char* b : {"Txt_iemin", "Txt_iemitte", "Txt_iemax", "Txt_i4mA", "Txt_i20mA",
                          "Txt_ipoti", "Txt_iemin_4mA", "Txt_iemax_20mA", "Txt_ianz_mw_int"})
        shown << text(w, b);
    EXPECT_EQ(shown, QStringList(9, QStringLiteral("Demo")))
        << "no demo value passes for a reading";
    EXPECT_EQ(text(w, "Lbl_Firmware"), QStringLiteral("Demo"));
    EXPECT_EQ(text(w, "Txt_AnzZyklen"), QStringLiteral("Demo"));
    EXPECT_TRUE(sim.frames().isEmpty());
    // The caption ends at the equals sign, as no gain has been worked out.
    EXPECT_EQ(find_child<QLabel>(w.get(), "Lbl_Gain")->text(), QStringLiteral("Gain in 1/100% = "));
}

TEST_F(LoadCellCalibrationWindow, ReadOutOfA22BitModuleJoinsTheWords) {
    store("Target Hardware Version 03", false);
    store("Target Hardware Version 08 22Bit", true);
    // The low half is in word 1 and the high half in word 11: 1 * 65536 + 4464 = 70000.
    sim.setWord(1, 4464);
    sim.setWord(11, 1);
    // The low half has to be taken as unsigned: -2152 stands for 63384, and 31 * 65536 + 63384 =
    // 2095000. Added with its sign it would give 2029464.
    sim.setWord(2, -2152);
    sim.setWord(12, 31);
    Window w = opened();
    click(w.get(), "But_EEPROMLesen");
    EXPECT_EQ(text(w, "Lbl_Firmware"), QStringLiteral("1.01"));
    EXPECT_EQ(text(w, "Txt_iemin"), QStringLiteral("70000"));
    EXPECT_EQ(text(w, "Txt_iemax"), QStringLiteral("2095000"));
    // Leaves out the first command and takes the next four, the reads of the two halves of the
    // minimum.
    EXPECT_EQ(sim.commands().mid(1, 4), reads({1, 11}));
}

// 2097151 is 31 * 65536 + 65535, so the low word goes out as FFFF and the high word as 31. Both
// are read back and joined again for the box.
TEST_F(LoadCellCalibrationWindow, RawDataOf22BitGoesOverTwoWords) {
    store("Target Hardware Version 03", false);
    store("Target Hardware Version 08 22Bit", true);
    store("Target Version 00", false);
    store("Target Version 01", true);
    Window w = opened();
    enter_text(w.get(), "Txt_Eingang_Rohdaten", "2097151");
    click(w.get(), "But_Rohdaten");
    EXPECT_EQ(sim.commands(), (QStringList{unlock(), logged("T0", 2), "T1 FFFF", logged("T0", 12),
                                           logged("T1", 31)} +
                               reads({2, 12})));
    EXPECT_EQ(text(w, "Txt_Eingang_Rohdaten"), QStringLiteral("2097151"));
    EXPECT_TRUE(marked(button(w.get(), "But_Messen")));
}

TEST_F(LoadCellCalibrationWindow, ExtrapolationNeedsACapturedMinimum) {
    store("Target Version 00", false);
    store("Target Version 01", true);
    Window w = opened();
    // All three inputs are valid numbers, so the refusal comes from the missing minimum alone.
    enter_text(w.get(), "Txt_RohdatenX", "2000");
    enter_text(w.get(), "Txt_Eichgewicht", "10");
    enter_text(w.get(), "Txt_EndGewicht", "50");
    boxes.answer(PromptAnswer::Ok);
    click(w.get(), "But_RohdatenRechnen");
    EXPECT_EQ(boxes.shown().last().text,
              QStringLiteral("Fehlende oder Falsche Eingaben, bitte kontrollieren"));
    EXPECT_EQ(boxes.shown().last().title, QStringLiteral("Fehler"));
    EXPECT_TRUE(sim.commands().isEmpty());

    // Takes the place of the fixture's handler, so the minimum is 234 in the calculation that
    // follows.
    sim.onCommand(QStringLiteral("A0"), [this](const SimFrame&) -> std::optional<SimReply> {
        sim.setWord(1, 234);
        return std::nullopt;
    });
    // Software 1.01 reads word 1 back, and that is how the minimum becomes known to the window.
    click(w.get(), "But_ENull");
    sim.clearLog();
    click(w.get(), "But_RohdatenRechnen");
    // The reading is scaled from the calibration weight to the end weight above the minimum: 234 +
    // (2000 - 234) * 50 / 10 = 9064.
    EXPECT_EQ(sim.word(2), 9064);
    EXPECT_EQ(sim.commands(), (QStringList{logged("T0", 2), logged("T1", 9064)} + reads({2})));
    for (const char* b : {"Txt_Eingang_Max", "Txt_RohdatenX", "Txt_Eingang_Rohdaten"})
        EXPECT_EQ(text(w, b), QStringLiteral("9064")) << b;

    // Beyond the module's 16-bit converter range: refused, nothing written.
    enter_text(w.get(), "Txt_EndGewicht", "1000");
    // The calculation before replaced this box with 9064, so 2000 is entered again. The result
    // would be 234 + 1766 * 100 = 176834, far above 32767.
    enter_text(w.get(), "Txt_RohdatenX", "2000");
    sim.clearLog();
    boxes.answer(PromptAnswer::Ok);
    click(w.get(), "But_RohdatenRechnen");
    EXPECT_TRUE(boxes.shown().last().text.contains(QStringLiteral("32767")));
    EXPECT_TRUE(sim.commands().isEmpty());
}

} // namespace
