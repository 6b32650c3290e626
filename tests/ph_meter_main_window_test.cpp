/*
 * Opens the meter windows Frm_5294 and Frm_6294 against a simulated instrument and checks what
 * they show, send and record. Identification is over by the time openWindow returns, so the
 * simulator's words, the shared state and the queued box answers have to be in place before that
 * call. The outcome is then read from two places that must agree: the text of Txt_Schirm and the
 * shared flag g_device_identified. Windows reached from a meter window are stubbed, so only their
 * opening and their owner are tested.
 */
#include "common/shared.h"
#include "common/texts.h"
#include "common/window_registry.h"
#include "support/calibration_fixture.h"
#include "support/keys.h"

#include <QAction>
#include <QDialog>
#include <QLineEdit>
#include <QPalette>
#include <QTest>
#include <memory>

namespace {

class PhMeterMain : public CalibrationWindowTest {
protected:
    void SetUp() override {
        CalibrationWindowTest::SetUp();
        // Loads the texts of language 1, which the German literals in these tests rely on.
        assign_shared_texts(1);
    }

    // The window gets no parent, so the returned pointer is its only owner and closes the test's
    // use of it at scope end. An unknown name gives null, which is passed on without activation
    // for the caller to assert on.
    std::unique_ptr<QDialog> openWindow(const QString& name) {
        std::unique_ptr<QDialog> w(window_registry().create(name, nullptr));
        if (w)
            activate(w.get());
        return w;
    }
    static QString status(QWidget* w) { return find_child<QLineEdit>(w, "Txt_Schirm")->text(); }
};

// Frm_6294 accepts two identities, 0x6294 and 0x6549, while Frm_5294 accepts 0x5294 alone. The
// rejected cases include the other window's own identity, so a check that took any known meter
// would fail.
TEST_F(PhMeterMain, EachWindowIdentifiesOnlyItsGeneration) {
    const QString identified = QStringLiteral("Kommunikation läuft, Gerät identifiziert");
    const QString wrong = QStringLiteral("!!! ACHTUNG !!!, falsches Instrument");
    const struct {
        const char* window;
        qint32 identity;
        bool accepted;
    } cases[] = {
        {"Frm_5294", 0x5294, true}, {"Frm_5294", 0x6294, false}, {"Frm_6294", 0x6294, true},
        {"Frm_6294", 0x6549, true}, {"Frm_6294", 0x5294, false}, {"Frm_6294", 0x6172, false},
    };
    for (const auto& c : cases) {
        sim.setWord(0, c.identity);
        sim.clearLog();
        // Preset to the opposite of the expected result, so a window that never writes the flag
        // fails in both directions.
        shared().instrument.g_device_identified = !c.accepted;
        auto w = openWindow(QString::fromUtf8(c.window));
        ASSERT_TRUE(w) << c.window;
        EXPECT_EQ(status(w.get()), c.accepted ? identified : wrong) << c.window << c.identity;
        EXPECT_EQ(shared().instrument.g_device_identified, c.accepted) << c.window;
        // The log was cleared before opening, so these are the window's complete traffic. A
        // rejected instrument gets the same two commands as an accepted one.
        EXPECT_EQ(sim.commands(), QStringList({logged("T0", 0), logged("T2", 0)}));
        // Whatever it found, its settings window can be opened.
        EXPECT_TRUE(find_action(w.get(), QString::fromUtf8(c.window).replace("Frm_", "Mnu_") +
                                             QStringLiteral("Einstellen"))
                        ->isEnabled());
    }
    // A wrong instrument is reported in the status field alone, never in a box.
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(PhMeterMain, AFailedIdentificationKeepsNoConnection) {
    shortTimeouts();
    // T2 stays unanswered, so opening runs into the link's timeout; shortTimeouts keeps that wait
    // brief.
    sim.onCommand(QStringLiteral("T2"), [](const SimFrame&) { return SimReply::none(); });
    for (const char* name : {"Frm_5294", "Frm_6294"}) {
        // Starts as true to prove that a failed attempt withdraws an earlier identification.
        shared().instrument.g_device_identified = true;
        boxes.answer(PromptAnswer::Cancel); // the link's offer of demo mode
        auto w = openWindow(QString::fromUtf8(name));
        EXPECT_EQ(status(w.get()), QStringLiteral("Keine Verbindung")) << name;
        EXPECT_FALSE(shared().instrument.g_device_identified) << name;
    }
}

TEST_F(PhMeterMain, DemoModeIdentifiesNothing) {
    shared().link.g_demo_mode = true;
    for (const char* name : {"Frm_5294", "Frm_6294"}) {
        shared().instrument.g_device_identified = true;
        auto w = openWindow(QString::fromUtf8(name));
        EXPECT_EQ(status(w.get()), QStringLiteral("Demo"));
        EXPECT_FALSE(shared().instrument.g_device_identified);
    }
    // Checked once after both windows: demo mode must not put a single frame on the line.
    EXPECT_TRUE(sim.frames().isEmpty());
}

TEST_F(PhMeterMain, CtrlShiftIAndThePasswordOpenTheGenerationsCalibration) {
    for (const char* name : {"Frm_5294Initialisieren", "Frm_6294Initialisieren"})
        stub_window(QString::fromUtf8(name));
    for (const char* window : {"Frm_5294", "Frm_6294"}) {
        const QString calibration = QString::fromUtf8(window) + QStringLiteral("Initialisieren");
        auto w = openWindow(QString::fromUtf8(window));
        boxes.answerInput(TestCodes::password);
        // The key goes to the text field rather than the window, so the shortcut has to work when
        // a child receives it. The wrong-password part below sends it to the window itself.
        QTest::keyClick(find_child<QLineEdit>(w.get(), "Txt_Schirm"), Qt::Key_I, kCtrlShift);
        ASSERT_FALSE(host.opened().isEmpty());
        EXPECT_EQ(host.opened().last(), calibration);
        EXPECT_EQ(ownerOf(calibration), QString::fromUtf8(window));
    }
    // Answers are queued in the order the boxes appear: first the password prompt, then the
    // message that rejects it.
    boxes.answerInput(QStringLiteral("falsch"));
    boxes.answer(PromptAnswer::Ok);
    // The list still holds the openings from the loop above, so a refused password is recognised
    // by an unchanged count, not by an empty list.
    const int before = host.opened().size();
    auto w = openWindow(QStringLiteral("Frm_6294"));
    QTest::keyClick(w.get(), Qt::Key_I, kCtrlShift);
    EXPECT_EQ(host.opened().size(), before);
    EXPECT_EQ(boxes.shown().last().text, QStringLiteral("Falsches Passwort !"));
}

TEST_F(PhMeterMain, MenusOpenTheSettingsAndExitClosesWithoutAWord) {
    for (const char* window : {"Frm_5294", "Frm_6294"}) {
        const QString settings = QString::fromUtf8(window) + QStringLiteral("Einstellen");
        stub_window(settings);
        auto w = openWindow(QString::fromUtf8(window));
        // The action carries the settings window's name with another prefix: Frm_5294Einstellen is
        // opened by Mnu_5294Einstellen.
        QAction* item = find_action(w.get(), QString(settings).replace("Frm_", "Mnu_"));
        ASSERT_TRUE(item);
        EXPECT_EQ(item->text(), QStringLiteral("eins&tellen"));
        trigger(w.get(), item->objectName());
        EXPECT_EQ(host.opened().last(), settings);
        EXPECT_EQ(ownerOf(settings), QString::fromUtf8(window));
        // Drops the identification traffic, so that whatever is logged afterwards comes from the
        // exit.
        sim.clearLog();
        trigger(w.get(), QStringLiteral("Mnu_beenden"));
        EXPECT_FALSE(w->isVisible());
        EXPECT_TRUE(sim.frames().isEmpty()) << window;
    }
}

TEST_F(PhMeterMain, CaptionsMenusAndStatusFollowTheLanguage) {
    // Must be set before the window is created, since the captions are checked right after
    // opening.
    shared().options.g_language = 2;
    // A 0x6549 is accepted here, yet the title still names the V6294: the caption follows the
    // window, not the identity.
    sim.setWord(0, 0x6549);
    auto w = openWindow(QStringLiteral("Frm_6294"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("V6294 pH/rH Instrument"));
    EXPECT_EQ(status(w.get()), QStringLiteral("Communication OK, instrument identified"));
    EXPECT_EQ(find_action(w.get(), QStringLiteral("Mnu_Datei"))->text(), QStringLiteral("&File"));
    EXPECT_EQ(find_action(w.get(), QStringLiteral("Mnu_Bereich"))->text(),
              QStringLiteral("&Range"));
    EXPECT_EQ(find_action(w.get(), QStringLiteral("Mnu_6294Einstellen"))->text(),
              QStringLiteral("User ad&justment"));
    EXPECT_EQ(w->palette().color(QPalette::Window), QColor(Qt::white));

    shared().options.g_language = 1;
    sim.setWord(0, 0x5294);
    auto german = openWindow(QStringLiteral("Frm_5294"));
    EXPECT_EQ(german->windowTitle(), QStringLiteral("V5294 pH/rH Messgerät"));
    EXPECT_TRUE(find_child<QWidget>(german.get(), "Picture1")->isVisible());
}

} // namespace
