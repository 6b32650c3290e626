/*
 * Tests the four-output calibration window and the arithmetic behind it: two measured currents are
 * turned into the output codes for 0 and 20 mA. The window is a six-step machine in which a step
 * takes the reading typed for the previous output, sends what follows from it, and moves focus and
 * enabling on to the next field. The tests play the technician through simulated keys and clicks,
 * then compare the simulator's command log, the step number and the enabled widgets. Message boxes
 * are answered from a queue, so an answer has to be queued before the action that raises the box.
 * Link flags in shared() outlive a window, which the demo and offline tests rely on.
 */
#include "common/shared.h"
#include "instruments/custom/frm_rqxinterface.h"
#include "instruments/custom/frm_v6298_v83_bt_ma_abgleich.h"
#include "instruments/custom/rqx_model.h"
#include "link/link.h"
#include "support/calibration_fixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// The readings belong to the fixed codes 1500 and 3500, and a straight line through both points
// gives the codes for 0 and 20 mA. For 5.1 and 14.9 the slope is 2000 / 9.8 = 204.08 codes per mA,
// so 0 mA needs 1500 - 5.1 * 204.08 = 459 and 20 mA needs 3500 + 5.1 * 204.08 = 4541, both rounded
// to the nearest code.
TEST(RqxCodes, TwoReadingsGiveTheCodesOf0And20mA) {
    const struct {
        double min;
        double max;
        qint32 code0;
        qint32 code20;
    } cases[] = {
        {5.0, 15.0, 500, 4500},
        {5.1, 14.9, 459, 4541},
        {4.8, 15.3, 586, 4395},
        {15.0, 5.0, 4500, 500}, // crossed readings still give codes
    };
    for (const auto& c : cases) {
        const OutputCorrection codes = rqx::output_codes(c.min, c.max);
        ASSERT_EQ(codes.outcome, OutputCorrection::Outcome::Codes) << c.min;
        EXPECT_EQ(codes.lowCode, c.code0) << c.min;
        EXPECT_EQ(codes.highCode, c.code20) << c.min;
    }
    // Equal readings leave a zero difference to divide by, so they have an outcome of their own,
    // whether or not the common value is zero.
    EXPECT_EQ(rqx::output_codes(7.0, 7.0).outcome, OutputCorrection::Outcome::EqualReadings);
    EXPECT_EQ(rqx::output_codes(0, 0).outcome, OutputCorrection::Outcome::EqualReadings);
    // A difference of 1 mA gives 2000 codes per mA, which puts 0 mA at 1500 - 24000 = -22500,
    // below any 16-bit code.
    EXPECT_EQ(rqx::output_codes(12.0, 13.0).outcome, OutputCorrection::Outcome::OutOfRange);
}

// "wC 01CB": the interface's commands are lower-case letters.
QString sent(const char* command, qint32 code) {
    // toUpper is there for the hex digits but also raises the command letter, so the first
    // character is put back afterwards; swapping the two steps would lose the lower case. The mask
    // keeps the low 16 bits, which fill exactly four digits.
    return QStringLiteral("%1 %2")
        .arg(QString::fromLatin1(command))
        .arg(code & 0xFFFF, 4, 16, QLatin1Char('0'))
        .toUpper()
        .replace(0, 1, QChar::fromLatin1(command[0]));
}

// The RQX interface's step machine, driven by the Enter key.
class RqxWindow : public CalibrationWindowTest {
protected:
    using Window = std::unique_ptr<Frm_RQXinterface>;

    // Enter pressed and released where the focus is (the window when none).
    static void enter(QWidget* w, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        // The target is looked up at each press because a step moves the focus; a key sent to a
        // fixed widget would miss the field whose reading is being entered.
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : w;
        QTest::keyClick(target, Qt::Key_Return, mods);
    }
    static void type(QWidget* w, const char* field, const char* text) {
        type_into(box(w, field), QString::fromUtf8(text));
    }
    static QStringList enabled(QWidget* w) {
        QStringList out;
        // The result follows the order of this list, not the order of enabling, so expected lists
        // must name the widgets in the same order.
        for (const char* name :
             {"But_MinID", "Txt_MinID", "But_MaxID", "Txt_MaxID", "But_MinII", "Txt_MinII",
              "But_MaxII", "Txt_MaxII", "But_Test", "But_Abschliessen"})
            if (find_child<QWidget>(w, QString::fromUtf8(name))->isEnabled())
                out << QString::fromUtf8(name);
        return out;
    }
};

TEST_F(RqxWindow, AFullRunByEnterOnly) {
    // A line state unlike the two-wire one is set on purpose, so that the checks at the end can
    // tell whether opening or running the window changed it.
    shared().link.g_two_wire_mode = false;
    port.setSettings(QStringLiteral("9600,N,8,1"));
    Window w = open<Frm_RQXinterface>();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Abgleich RQX-Analog Interface"));
    EXPECT_EQ(sim.commands(), QStringList{unlock()});
    EXPECT_EQ(enabled(w.get()), QStringList{"But_MinID"});
    // Opening already sends one unlock, so the log is cleared to keep it apart from the unlock
    // that the first step sends itself.
    sim.clearLog();

    enter(w.get());
    // 05DC is 1500, the lower of the two fixed codes; the upper one, 0DAC or 3500, follows in the
    // next step.
    EXPECT_EQ(sim.commands(), (QStringList{unlock(), "wC 05DC"}));
    EXPECT_EQ(w->calibration_step(), 2);
    EXPECT_EQ(focused(), QStringLiteral("Txt_MinID"));
    EXPECT_EQ(enabled(w.get()), (QStringList{"Txt_MinID", "But_MaxID"}));
    sim.clearLog();
    type(w.get(), "Txt_MinID", "5.1");
    enter(w.get());
    EXPECT_EQ(sim.commands(), QStringList{"xC 0DAC"});
    EXPECT_EQ(box(w.get(), "Txt_MinID")->text(), QStringLiteral("5.1000"));
    sim.clearLog();
    type(w.get(), "Txt_MaxID", "14.9");
    // Shift here and Ctrl in the next step show that a held modifier does not stop Enter from
    // performing the step.
    enter(w.get(), Qt::ShiftModifier);
    // One Enter does two things in order: it sends both corrected codes of the first output pair,
    // then drives the second pair with its lower fixed code.
    EXPECT_EQ(sim.commands(), (QStringList{sent("wC", 459), sent("xC", 4541), "yC 05DC"}));
    EXPECT_EQ(w->calibration_step(), 4);
    sim.clearLog();
    type(w.get(), "Txt_MinII", "4.8");
    enter(w.get(), Qt::ControlModifier);
    EXPECT_EQ(sim.commands(), QStringList{"zC 0DAC"});
    sim.clearLog();
    type(w.get(), "Txt_MaxII", "15.3");
    enter(w.get());
    // The second pair is computed from its own readings: 2000 / 10.5 = 190.48 codes per mA, hence
    // 1500 - 4.8 * 190.48 = 586 and 3500 + 4.7 * 190.48 = 4395.
    EXPECT_EQ(sim.commands(), (QStringList{sent("yC", 586), sent("zC", 4395)}));
    EXPECT_EQ(w->calibration_step(), 6);
    EXPECT_EQ(enabled(w.get()), (QStringList{"Txt_MaxII", "But_Abschliessen"}))
        << "testing the burden leaves the fields as they were";
    sim.clearLog();
    enter(w.get());
    EXPECT_EQ(sim.commands(), QStringList{"T7 0000"});
    // Finishing wraps the machine round to step 1, so a further interface can be calibrated
    // without reopening the window.
    EXPECT_EQ(w->calibration_step(), 1);
    EXPECT_EQ(enabled(w.get()), QStringList{"But_MinID"});
    EXPECT_TRUE(boxes.shown().isEmpty());
    EXPECT_FALSE(shared().link.g_two_wire_mode) << "the line is left as it was";
    EXPECT_EQ(port.settings(), QStringLiteral("9600,N,8,1"));
}

TEST_F(RqxWindow, DemoModeCarriedOverFromTheCurrentSourceIsShownAndNoStepGoesOn) {
    shortTimeouts();
    {
        // The current source does not answer; the technician takes demo mode.
        auto source = open<Frm_V6298_V83_BT_mA_Abgleich>();
        // The fault has to cover every attempt of the transaction; with one fewer, a retry would
        // get its answer and demo mode would not be offered.
        sim.injectFault(SimInstrument::Fault::NoAnswer, Link::kAttempts);
        boxes.answer(PromptAnswer::Ok); // demo mode
        boxes.answer(PromptAnswer::Ok); // the step's failure
        click(source.get(), "But_20mA");
        EXPECT_TRUE(source->windowTitle().startsWith(QStringLiteral("Demo Modus – ")));
    }
    // The interface is opened from the same service menu: demo mode holds.
    ASSERT_TRUE(shared().link.g_demo_mode);
    // The boxes and frames of the current source are dropped here, so that the counts below belong
    // to the interface window alone.
    boxes.clear();
    sim.clearLog();
    Window w = open<Frm_RQXinterface>();
    const QString marked = QStringLiteral("Demo Modus – Abgleich RQX-Analog Interface");
    EXPECT_EQ(w->windowTitle(), marked);
    // The pressure output was not driven: no reading is asked for.
    boxes.answer(PromptAnswer::Ok);
    enter(w.get());
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown().last().text,
              QStringLiteral("Demo Modus: es wurde nichts ins Gerät programmiert."));
    EXPECT_EQ(boxes.shown().last().title, QStringLiteral("Demo Modus"));
    EXPECT_EQ(w->calibration_step(), 1);
    EXPECT_EQ(enabled(w.get()), QStringList{"But_MinID"});
    EXPECT_EQ(w->windowTitle(), marked);
    EXPECT_TRUE(sim.frames().isEmpty());
    // The instrument menu ends demo mode: the mark goes with it.
    shared().link.g_demo_mode = false;
    // The window is already open when the flag is cleared, so its title has to follow the flag and
    // not a text fixed at loading.
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Abgleich RQX-Analog Interface"));
}

TEST_F(RqxWindow, OfflineEveryStepSaysSoAndStays) {
    // By step: the field whose reading its Enter takes, and the reading.
    const struct {
        const char* field;
        const char* reading;
    } steps[] = {{nullptr, nullptr},   {"Txt_MinID", "5.1"},  {"Txt_MaxID", "14.9"},
                 {"Txt_MinII", "4.8"}, {"Txt_MaxII", "15.3"}, {nullptr, nullptr}};
    for (int step = 1; step <= 6; ++step) {
        // Having no port and being in demo mode are separate flags, and both must hold the step
        // back in the same way.
        for (const bool noPort : {true, false}) {
            SCOPED_TRACE(testing::Message()
                         << "step " << step << (noPort ? ", no port" : ", demo"));
            // Both flags are reset before the window opens, because the previous pass left one of
            // them set and the steps leading up to the tested one have to run online.
            shared().link.g_no_port = false;
            shared().link.g_demo_mode = false;
            boxes.clear();
            Window w = open<Frm_RQXinterface>();
            // Steps 1 to step - 1 are performed for real; entry k - 1 of the table holds what has
            // to be typed before the Enter of step k.
            for (int k = 1; k < step; ++k) {
                if (steps[k - 1].field)
                    type(w.get(), steps[k - 1].field, steps[k - 1].reading);
                enter(w.get());
            }
            ASSERT_EQ(w->calibration_step(), step);
            // The widget states are taken after the online steps and before going offline, so a
            // partial advance shows up as a difference.
            const QStringList before = enabled(w.get());
            (noPort ? shared().link.g_no_port : shared().link.g_demo_mode) = true;
            sim.clearLog();
            // A valid reading is typed as well, so the refusal can come only from the offline
            // state and not from a missing value.
            if (steps[step - 1].field)
                type(w.get(), steps[step - 1].field, steps[step - 1].reading);
            boxes.answer(PromptAnswer::Ok);
            enter(w.get());
            ASSERT_EQ(boxes.shown().size(), 1);
            EXPECT_EQ(boxes.shown().last().text,
                      QStringLiteral("Demo Modus: es wurde nichts ins Gerät programmiert."));
            EXPECT_EQ(w->calibration_step(), step);
            EXPECT_EQ(enabled(w.get()), before);
            EXPECT_TRUE(sim.frames().isEmpty());
        }
    }
}

TEST_F(RqxWindow, ReadingChecksAndOtherKeys) {
    Window w = open<Frm_RQXinterface>();
    enter(w.get());
    type(w.get(), "Txt_MinID", "5");
    enter(w.get());
    ASSERT_EQ(w->calibration_step(), 3);
    type(w.get(), "Txt_MaxID", "abc");
    boxes.answer(PromptAnswer::Ok);
    sim.clearLog();
    enter(w.get());
    ASSERT_EQ(boxes.shown().size(), 1) << "the box once";
    EXPECT_EQ(boxes.shown()[0].text,
              QStringLiteral("Es sind nur Werte zwischen 0.00 und 20.00 möglich!"));
    // The unusable text is replaced by 15.0000, the reading an ideal output gives at the upper
    // code. With 5 as the first reading, the next Enter therefore yields the codes 500 and 4500.
    EXPECT_EQ(box(w.get(), "Txt_MaxID")->text(), QStringLiteral("15.0000"));
    // The replaced reading ends that step; the next Enter goes on with it.
    EXPECT_EQ(w->calibration_step(), 3);
    EXPECT_TRUE(sim.commands().isEmpty());
    enter(w.get());
    EXPECT_EQ(w->calibration_step(), 4);
    // Only the first two commands are compared, as the same Enter goes on to drive the next
    // output.
    EXPECT_EQ(sim.commands().mid(0, 2), (QStringList{sent("wC", 500), sent("xC", 4500)}));

    // Values beyond 0 or 25 are pulled to the nearer limit with a message, while 25 itself lies
    // inside the range and passes silently.
    const struct {
        const char* typed;
        const char* shown;
        const char* message; // nullptr: none
    } cases[] = {
        {"30", "25.0000", "Der Wert ist zu hoch, er wird angepasst"},
        {"-1", "0.0000", "Der Wert ist zu klein, er wird angepasst"},
        {"25", "25.0000", nullptr},
    };
    for (const auto& c : cases) {
        boxes.clear();
        if (c.message)
            boxes.answer(PromptAnswer::Ok);
        enter_text(w.get(), "Txt_MinII", c.typed);
        EXPECT_EQ(box(w.get(), "Txt_MinII")->text(), QString::fromUtf8(c.shown)) << c.typed;
        if (c.message) {
            ASSERT_EQ(boxes.shown().size(), 1) << c.typed;
            EXPECT_EQ(boxes.shown()[0].text, QString::fromUtf8(c.message));
        } else {
            EXPECT_TRUE(boxes.shown().isEmpty()) << c.typed;
        }
        EXPECT_EQ(w->calibration_step(), 4) << "leaving a field performs no step";
    }

    sim.clearLog();
    // Escape is among these keys because a QDialog closes on it by default, which would throw away
    // a calibration half done.
    for (const Qt::Key key : {Qt::Key_F5, Qt::Key_Up, Qt::Key_Escape})
        QTest::keyClick(w.get(), key);
    EXPECT_TRUE(sim.commands().isEmpty());
    EXPECT_EQ(w->calibration_step(), 4);
    EXPECT_TRUE(w->isVisible());
}

TEST_F(RqxWindow, EqualReadingsAreRefusedAndTheStepWaitsForACorrection) {
    Window w = open<Frm_RQXinterface>();
    enter(w.get());
    type(w.get(), "Txt_MinID", "5");
    enter(w.get());
    type(w.get(), "Txt_MaxID", "5");
    sim.clearLog();
    boxes.answer(PromptAnswer::Ok);
    enter(w.get());
    EXPECT_EQ(boxes.shown().size(), 1);
    EXPECT_TRUE(sim.commands().isEmpty());
    // The step number and the enabled field stay as they were, so the technician can overwrite the
    // reading and press Enter again.
    EXPECT_EQ(w->calibration_step(), 3);
    EXPECT_TRUE(box(w.get(), "Txt_MaxID")->isEnabled());

    // Codes beyond 0 to 65535 are never sent wrapped.
    type(w.get(), "Txt_MaxID", "5.2");
    boxes.answer(PromptAnswer::Ok);
    // 5 and 5.2 differ, so there is a slope, but at 2000 / 0.2 = 10000 codes per mA the results
    // are -48500 and 151500, both outside 16 bits.
    enter(w.get());
    EXPECT_EQ(boxes.shown().last().title, QStringLiteral("Fehler Ausgangscode"));
    EXPECT_TRUE(sim.commands().isEmpty());
    EXPECT_EQ(w->calibration_step(), 3);

    type(w.get(), "Txt_MaxID", "15");
    enter(w.get());
    EXPECT_EQ(w->calibration_step(), 4);
}

TEST_F(RqxWindow, TheButtonsDoWhatEnterDoes) {
    Window w = open<Frm_RQXinterface>();
    click(w.get(), "But_MinID");
    type(w.get(), "Txt_MinID", "5");
    // The click on the next output's button is what takes over the reading typed for the previous
    // one, hence the text reformatted to four decimals.
    click(w.get(), "But_MaxID");
    EXPECT_EQ(box(w.get(), "Txt_MinID")->text(), QStringLiteral("5.0000"));
    EXPECT_EQ(w->calibration_step(), 3);
    type(w.get(), "Txt_MaxID", "15");
    sim.clearLog();
    click(w.get(), "But_MinII");
    EXPECT_EQ(sim.commands(), (QStringList{sent("wC", 500), sent("xC", 4500), "yC 05DC"}));
}

} // namespace
