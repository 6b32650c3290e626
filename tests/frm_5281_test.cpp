/*
 * Drives the window Frm_5281 against a simulated instrument and checks how it judges the identity
 * in word 0, its captions, menus, keys and exit. A test first sets the simulator's words, the
 * shared state and the queued answers for message boxes, and then opens the window, since word 0
 * is read during opening. Results are taken from the status field, the shared flag, the list of
 * opened windows and the log of commands.
 */
#include "common/shared.h"
#include "instruments/display/frm_5281.h"
#include "instruments/display/panel_picture.h"
#include "support/family_status.h"
#include "support/keys.h"
#include "support/window_fixture.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

namespace {

// Finds the status field by its object name and sends keys with the modifiers kCtrlShift. Press
// and release both go out, so a handler on either event is reached.
class Main5281 : public WindowTest {
protected:
    static QString status(QWidget* w) { return find_child<QLineEdit>(w, "Txt_Schirm")->text(); }
    static void press(QWidget* w, Qt::Key key) {
        QTest::keyPress(w, key, kCtrlShift);
        QTest::keyRelease(w, key, kCtrlShift);
    }
};

// Word 0 is compared as a hex number: 0x5281 is accepted, while decimal 5281 is 0x14A1 and is
// refused. Each pass opens a new window, whose whole traffic is T0 to select address 0 and T2 to
// read it.
TEST_F(Main5281, IdentifiesTheV5281AndTheV5376ByWord0) {
    const struct {
        qint32 word0;
        const QString& text;
        bool identified;
    } cases[] = {{0x5281, kIdentified, true},
                 {0x5376, kIdentified, true},
                 {0x6281, kWrong, false},
                 {5281, kWrong, false}};
    for (const auto& c : cases) {
        sim.clearLog();
        sim.setWord(0, c.word0);
        shared().instrument.g_device_identified = true; // left by another window
        auto w = open<Frm_5281>();
        EXPECT_EQ(status(w.get()), c.text) << c.word0;
        EXPECT_EQ(shared().instrument.g_device_identified, c.identified) << c.word0;
        EXPECT_EQ(sim.commands(), (QStringList{"T0 0000", "T2 0000"}));
    }
    EXPECT_TRUE(boxes.shown().isEmpty());
}

// The fault lasts for Link::kAttempts, so no repeat of the read can succeed, and Cancel answers
// the box that follows. A reply_ms of 2 keeps these waits short. The flag starts as true, so false
// proves that a failed read clears it.
TEST_F(Main5281, FailedReadDemoModeAndNoPort) {
    sim.setWord(0, 0x5281);
    shared().instrument.g_device_identified = true;
    link().timing().reply_ms = 2;
    sim.injectFault(SimInstrument::Fault::NoAnswer, Link::kAttempts);
    boxes.answer(PromptAnswer::Cancel);
    EXPECT_EQ(status(open<Frm_5281>().get()), QStringLiteral("Keine Verbindung"));
    EXPECT_FALSE(shared().instrument.g_device_identified);

    // Offline the answer is a demo value, or the 0 a read gives without a
    // port: no instrument is judged.
    sim.clearLog();
    shared().link.g_demo_mode = true;
    EXPECT_EQ(status(open<Frm_5281>().get()), QStringLiteral("Demo"));
    EXPECT_TRUE(sim.frames().isEmpty());

    // Demo mode goes off first, so that the second "Demo" comes from g_no_port alone.
    shared().link.g_demo_mode = false;
    shared().link.g_no_port = true;
    EXPECT_EQ(status(open<Frm_5281>().get()), QStringLiteral("Demo"));
    EXPECT_FALSE(shared().instrument.g_device_identified);
}

// Language 2 gives English texts and 1 German ones. The window stays open across the change, so
// the announcement has to make it set its captions again.
TEST_F(Main5281, CaptionsMenusAndPictures) {
    sim.setWord(0, 0x5376);
    shared().options.g_language = 2;
    auto w = open<Frm_5281>();
    EXPECT_EQ(w->objectName(), QStringLiteral("Frm_5281"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("V5281/V5376 Display instrument"));
    EXPECT_EQ(status(w.get()), QStringLiteral("Communication OK, instrument identified"));
    EXPECT_EQ(find_child<QMenu>(w.get(), "Mnu_Bereich")->title(), QStringLiteral("&Range"));
    EXPECT_EQ(find_child<QMenu>(w.get(), "Mnu_Eichen")->title(), QStringLiteral("&Adjust"));
    EXPECT_EQ(find_action(w.get(), "Mnu_Verstärkung")->text(), QStringLiteral("&Gain"));
    shared().options.g_language = 1;
    announce_language_change();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("V5281/V5376 Anzeigegerät"));
    EXPECT_EQ(find_child<QMenu>(w.get(), "Mnu_Bereich")->title(), QStringLiteral("Be&reich"));
    EXPECT_EQ(find_action(w.get(), "Mnu_Linear")->text(),
              QStringLiteral("&Lineare Übertragungskurve"));
    EXPECT_TRUE(find_child<PanelPicture>(w.get(), "Picture1")->isVisible());
    EXPECT_TRUE(find_child<PanelPicture>(w.get(), "Picture2")->isVisible());
}

TEST_F(Main5281, MenusKeysAndExit) {
    sim.setWord(0, 0x5281);
    for (const char* name : {"Frm_5281Linear", "Frm_Verstärkung", "Frm_Nullabgleich",
                             "Frm_5281Initialisieren", "Frm_Tolmo"})
        stub_window(QString::fromUtf8(name));
    auto w = open<Frm_5281>();
    trigger(w.get(), "Mnu_Linear");
    trigger(w.get(), "Mnu_Verstärkung");
    trigger(w.get(), "Mnu_Null");
    EXPECT_EQ(host.opened(),
              (QStringList{"Frm_5281Linear", "Frm_Verstärkung", "Frm_Nullabgleich"}));
    EXPECT_EQ(ownerOf(QStringLiteral("Frm_5281Linear")), QStringLiteral("Frm_5281"));

    // The calibration behind the service password, Tolmo without one.
    boxes.answerInput(QStringLiteral("wrong"));
    // The wrong password is followed by a box that needs its own answer. The count of three shows
    // that no further window was opened.
    boxes.answer(PromptAnswer::Ok);
    press(w.get(), Qt::Key_I);
    EXPECT_EQ(host.opened().size(), 3);
    boxes.answerInput(TestCodes::password);
    press(w.get(), Qt::Key_I);
    EXPECT_EQ(host.opened().last(), QStringLiteral("Frm_5281Initialisieren"));
    press(w.get(), Qt::Key_L);
    EXPECT_EQ(host.opened().last(), QStringLiteral("Frm_Tolmo"));
    EXPECT_EQ(ownerOf(QStringLiteral("Frm_Tolmo")), QStringLiteral("Frm_5281"));

    sim.clearLog();
    trigger(w.get(), "Mnu_beenden");
    EXPECT_EQ(sim.commands(), QStringList{"T7 0000"});
    EXPECT_FALSE(w->isVisible());
}

} // namespace
