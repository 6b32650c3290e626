/*
 * Runs the main windows of the three conductivity families against a simulated instrument. On
 * opening, a window reads word 0, compares it with the identities of its family, shows the result
 * in Txt_Schirm and stores it in g_device_identified. The tests then follow the ways onward: the
 * password shortcut to calibration, the menu item to the settings window, and the exit item that
 * ends the change session. Windows are made by name through the registry, so a stub registered
 * under a name takes the place of the real window.
 */
#include "common/config.h"
#include "common/shared.h"
#include "common/texts.h"
#include "common/window_registry.h"
#include "instruments/conductivity/frm_5307.h"
#include "instruments/conductivity/frm_5768.h"
#include "instruments/conductivity/frm_6307.h"
#include "support/calibration_fixture.h"
#include "support/keys.h"

#include <QAction>
#include <QLineEdit>
#include <QTest>
#include <memory>

namespace {

class ConductivityMain : public CalibrationWindowTest {
protected:
    // The base fixture has to be set up first; the German shared texts are then assigned on top,
    // and the status checks below compare against German wording.
    void SetUp() override {
        CalibrationWindowTest::SetUp();
        assign_shared_texts(1);
    }

    // Opens the window of that name as the registry makes it.
    std::unique_ptr<QDialog> openWindow(const QString& name) {
        // No parent is passed, so the returned pointer is the sole owner of the window. An unknown
        // name yields null, which the caller has to check before using the window.
        std::unique_ptr<QDialog> w(window_registry().create(name, nullptr));
        if (w)
            activate(w.get());
        return w;
    }
    static QString status(QWidget* w) { return find_child<QLineEdit>(w, "Txt_Schirm")->text(); }
};

// A family can accept more than one identity: Frm_5307 takes 0x5307 and 0x5376, Frm_6307 takes
// 0x6307 and 0x6507. 0x6573 is refused by Frm_6307.
TEST_F(ConductivityMain, EachWindowIdentifiesOnlyItsFamily) {
    const QString identified = QStringLiteral("Kommunikation läuft, Gerät identifiziert");
    const QString wrong = QStringLiteral("!!! ACHTUNG !!!, falsches Instrument");
    const struct {
        const char* window;
        qint32 identity;
        bool accepted;
    } cases[] = {
        {"Frm_5307", 0x5307, true},  {"Frm_5307", 0x5376, true}, {"Frm_5307", 0x5768, false},
        {"Frm_6307", 0x6307, true},  {"Frm_6307", 0x6507, true}, {"Frm_6307", 0x6573, false},
        {"Frm_6307", 0x5768, false}, {"Frm_5768", 0x5768, true}, {"Frm_5768", 0x5307, false},
    };
    for (const auto& c : cases) {
        const QString name = QString::fromUtf8(c.window);
        sim.setWord(0, c.identity);
        // Clears the traffic of the previous case, so the command list compared below belongs to
        // this opening alone.
        sim.clearLog();
        // An instrument identified earlier says nothing about this one.
        shared().instrument.g_device_identified = !c.accepted;
        auto w = openWindow(name);
        ASSERT_TRUE(w) << c.window;
        EXPECT_EQ(w->objectName(), name);
        EXPECT_EQ(status(w.get()), c.accepted ? identified : wrong)
            << c.window << " " << c.identity;
        EXPECT_EQ(shared().instrument.g_device_identified, c.accepted) << c.window;
        // Reading a word takes two commands: T0 selects the address and T2 fetches the value.
        QStringList expected{logged("T0", 0), logged("T2", 0)};
        if (name == QStringLiteral("Frm_5768"))
            expected.prepend(unlock()); // its own change session, opened before the read
        EXPECT_EQ(sim.commands(), expected) << c.window;
    }
    // A wrong instrument is reported in the status field alone, without a message box.
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(ConductivityMain, AFailedIdentificationLeavesTheStatusAndClearsTheIdentification) {
    shortTimeouts();
    sim.setWord(0, 0x5768);
    // T0 is still answered and just the read fails, so the link breaks in the middle of the
    // identification. The Frm_5768 sends its T8 before that, which is why its status differs.
    sim.onCommand(QStringLiteral("T2"), [](const SimFrame&) { return SimReply::none(); });
    const struct {
        const char* window;
        const char* status;
    } cases[] = {
        {"Frm_5307", "Keine Verbindung"},
        {"Frm_6307", "Keine Verbindung"},
        {"Frm_5768", "Kommunikation läuft"}, // its "T8" went through
    };
    for (const auto& c : cases) {
        // Preset to true, so that the false checked below has to come from the failed opening.
        shared().instrument.g_device_identified = true;
        boxes.answer(PromptAnswer::Cancel); // the link's offer of demo mode
        auto w = openWindow(QString::fromUtf8(c.window));
        EXPECT_EQ(status(w.get()), QString::fromUtf8(c.status)) << c.window;
        EXPECT_FALSE(shared().instrument.g_device_identified) << c.window;
        EXPECT_TRUE(w->isVisible());
    }
    // One Cancel was queued per window and none is left over, so every failed opening asked once.
    EXPECT_FALSE(boxes.pending());
}

TEST_F(ConductivityMain, DemoModeIdentifiesNothing) {
    // The window's own code comes back as the demo value: no instrument's.
    shared().link.g_demo_mode = true;
    for (const char* name : {"Frm_5307", "Frm_6307", "Frm_5768"}) {
        shared().instrument.g_device_identified = true;
        auto w = openWindow(QString::fromUtf8(name));
        EXPECT_EQ(status(w.get()), QStringLiteral("Demo")) << name;
        EXPECT_FALSE(shared().instrument.g_device_identified) << name;
    }
    // Demo mode has to stay off the line altogether: no frame may reach the instrument.
    EXPECT_TRUE(sim.frames().isEmpty());
}

TEST_F(ConductivityMain, CtrlShiftIAndThePasswordOpenTheFamilysCalibration) {
    stub_window(QStringLiteral("Frm_5307Initialisieren"));
    stub_window(QStringLiteral("Frm_6307Initialisieren"));
    const struct {
        const char* window;
        const char* calibration;
    } cases[] = {
        {"Frm_5307", "Frm_5307Initialisieren"},
        {"Frm_6307", "Frm_6307Initialisieren"},
        {"Frm_5768", "Frm_5307Initialisieren"},
    };
    for (const auto& c : cases) {
        // Identity 0 matches no family, so the shortcut has to work without an identified
        // instrument.
        sim.setWord(0, 0);
        auto w = openWindow(QString::fromUtf8(c.window));
        auto* field = find_child<QLineEdit>(w.get(), "Txt_Schirm");
        // The list of opened windows grows over the loop, so the check compares against the count
        // before the key press.
        const int before = host.opened().size();
        boxes.answerInput(TestCodes::password);
        // The key goes to the line edit and not to the window, so the shortcut has to be caught
        // even while a field has the focus.
        QTest::keyClick(field, Qt::Key_I, kCtrlShift);
        ASSERT_EQ(host.opened().size(), before + 1) << c.window;
        EXPECT_EQ(host.opened().last(), QString::fromUtf8(c.calibration));
        EXPECT_EQ(ownerOf(QString::fromUtf8(c.calibration)), QString::fromUtf8(c.window));
    }
}

TEST_F(ConductivityMain, OtherKeysAndAWrongPasswordOpenNothing) {
    stub_window(QStringLiteral("Frm_5307Initialisieren"));
    auto w = openWindow(QStringLiteral("Frm_5307"));
    // Unanswered input boxes would fail the test: these keys ask nothing.
    QTest::keyClick(w.get(), Qt::Key_I, kCtrlShift | Qt::AltModifier);
    // Each key press misses the shortcut by one thing: Alt is added, Ctrl is missing, or the
    // letter is L.
    QTest::keyClick(w.get(), Qt::Key_I, Qt::ShiftModifier);
    QTest::keyClick(w.get(), Qt::Key_L, kCtrlShift);
    EXPECT_TRUE(boxes.shown().isEmpty());

    boxes.answerInput(QStringLiteral("falsch"));
    boxes.answer(PromptAnswer::Ok);
    QTest::keyClick(w.get(), Qt::Key_I, kCtrlShift);
    ASSERT_EQ(boxes.shown().size(), 2);
    EXPECT_EQ(boxes.shown()[1].text, QStringLiteral("Falsches Passwort !"));
    boxes.answerInput(QString()); // an empty entry cancels silently
    QTest::keyClick(w.get(), Qt::Key_I, kCtrlShift);
    // One box more than before: the empty entry brought up the password box but no error message.
    EXPECT_EQ(boxes.shown().size(), 3);
    EXPECT_TRUE(host.opened().isEmpty());
}

TEST_F(ConductivityMain, BeendenEndsTheChangeSessionExceptOnTheV5768) {
    const struct {
        const char* window;
        qint32 identity;
        bool sendsT7;
    } cases[] = {
        {"Frm_5307", 0x5307, true}, {"Frm_6307", 0x6507, true}, {"Frm_5768", 0x5768, false}};
    for (const auto& c : cases) {
        sim.setWord(0, c.identity);
        auto w = openWindow(QString::fromUtf8(c.window));
        // Leaves out the identification traffic, so the frames compared below were caused by the
        // exit item.
        sim.clearLog();
        trigger(w.get(), QStringLiteral("Mnu_beenden"));
        EXPECT_FALSE(w->isVisible()) << c.window;
        EXPECT_EQ(w->result(), QDialog::Accepted);
        // Compared as raw bytes, including the line end, so the complete frame on the wire is
        // pinned. For the V5768 the list must be empty.
        EXPECT_EQ(sim.rawFrames(),
                  c.sendsT7 ? QList<QByteArray>{":T70000B5\r\n"} : QList<QByteArray>{})
            << c.window;
    }
}

TEST_F(ConductivityMain, BeendenClosesAlsoWhenT7IsNotAnswered) {
    shortTimeouts();
    auto w = openWindow(QStringLiteral("Frm_6307"));
    // Installed after the window is open, so that the identification runs normally and just the
    // exit meets a silent instrument. The window has to close all the same.
    sim.onCommand(QStringLiteral("T7"), [](const SimFrame&) { return SimReply::none(); });
    boxes.answer(PromptAnswer::Cancel);
    trigger(w.get(), QStringLiteral("Mnu_beenden"));
    EXPECT_FALSE(w->isVisible());
}

TEST_F(ConductivityMain, ClosingByTheFrameSendsNothing) {
    auto w = openWindow(QStringLiteral("Frm_5307"));
    sim.clearLog();
    // Closing by the frame bypasses the exit item, so not even the T7 of the families that
    // normally send it goes out.
    w->close();
    EXPECT_TRUE(sim.frames().isEmpty());
}

TEST_F(ConductivityMain, SettingsItemOpensTheFamilysSettingsWindowOnceItIsBuilt) {
    const struct {
        const char* window;
        const char* item;
        const char* settings;
    } cases[] = {
        {"Frm_5307", "Mnu_5307Einstellen", "Frm_5307Einstellen"},
        {"Frm_6307", "Mnu_6307Einstellen", "Frm_6307Einstellen"},
        {"Frm_5768", "Mnu_5768Einstellen", "Frm_5768Einstellen"},
    };
    for (const auto& c : cases) {
        const QString settings = QString::fromUtf8(c.settings);
        // Takes the settings window out of the registry; the menu item then has to be there but
        // disabled.
        window_registry().remove(settings);
        auto w = openWindow(QString::fromUtf8(c.window));
        QAction* item = find_action(w.get(), QString::fromUtf8(c.item));
        ASSERT_TRUE(item) << c.item;
        EXPECT_FALSE(item->isEnabled()) << c.item;
        EXPECT_EQ(item->text(), QStringLiteral("eins&tellen"));

        stub_window(settings);
        // A second window is opened because the first was built while the name was unregistered.
        // In the new one the item must be enabled and lead to the stub.
        auto again = openWindow(QString::fromUtf8(c.window));
        trigger(again.get(), QString::fromUtf8(c.item));
        EXPECT_EQ(host.opened().last(), settings);
        EXPECT_EQ(ownerOf(settings), QString::fromUtf8(c.window));
    }
}

TEST_F(ConductivityMain, CaptionsMenusAndStatusFollowTheLanguage) {
    shared().options.g_language = 2;
    sim.setWord(0, 0x6573);
    auto w = openWindow(QStringLiteral("Frm_6307"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("V6307/R6573 Conductivity instrument"));
    // SetUp assigned the shared texts in German and just g_language has changed since, so the
    // status has to follow the option.
    EXPECT_EQ(status(w.get()), QStringLiteral("!!! WARNING !!!, wrong instrument"));
    EXPECT_EQ(find_action(w.get(), QStringLiteral("Mnu_Datei"))->text(), QStringLiteral("&File"));
    EXPECT_EQ(find_action(w.get(), QStringLiteral("Mnu_beenden"))->text(), QStringLiteral("E&xit"));
    EXPECT_EQ(find_action(w.get(), QStringLiteral("Mnu_Bereich"))->text(),
              QStringLiteral("&Range"));
    EXPECT_EQ(find_action(w.get(), QStringLiteral("Mnu_6307Einstellen"))->text(),
              QStringLiteral("User ad&justment"));

    // The language is switched back within the same test, and windows created from here on must be
    // German again.
    shared().options.g_language = 1;
    sim.setWord(0, 0x5376);
    auto german = openWindow(QStringLiteral("Frm_5307"));
    EXPECT_EQ(german->windowTitle(), QStringLiteral("V5307/V5376 Leitwertmessgerät"));
    EXPECT_EQ(find_action(german.get(), QStringLiteral("Mnu_Bereich"))->text(),
              QStringLiteral("Be&reich"));
    auto v5768 = openWindow(QStringLiteral("Frm_5768"));
    EXPECT_EQ(v5768->windowTitle(), QStringLiteral("V5768 Leitwertmessgerät"));
    EXPECT_TRUE(find_child<QWidget>(v5768.get(), "Picture1")->isVisible());
}

} // namespace
