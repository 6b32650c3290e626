/*
 * Opens the V6281 and V5173 main windows against a simulated instrument and checks how they
 * identify it, caption themselves in both languages and open further windows. A test first seeds
 * simulator words, shared flags and queued box answers, because opening a window reads the
 * instrument at once. It then looks at the status field, the commands the simulator logged, and
 * the boxes or windows that were opened. The V6281 window judges by word 0 and the V5173 window by
 * word 19, so one simulator can satisfy both within a test.
 */
#include "common/shared.h"
#include "common/window_registry.h"
#include "instruments/display/frm_5173.h"
#include "instruments/display/frm_6281.h"
#include "support/family_status.h"
#include "support/keys.h"
#include "support/window_fixture.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

namespace {

using Fault = SimInstrument::Fault;

const QString kNoConnection = QStringLiteral("Keine Verbindung");

class DisplayMainWindows : public WindowTest {
protected:
    QString status(QWidget* w) { return find_child<QLineEdit>(w, "Txt_Schirm")->text(); }
    // The chord goes down and up again with Ctrl and Shift held. Answers for boxes the key brings
    // up must be queued beforehand, since the callers check the result as soon as this returns.
    void press(QWidget* w, Qt::Key key) {
        QTest::keyPress(w, key, kCtrlShift);
        QTest::keyRelease(w, key, kCtrlShift);
    }
    // A read whose every attempt goes unanswered, declined in the link's box.
    void failNextRead() {
        // One read is tried Link::kAttempts times, so that many missing answers use up a single
        // read. Calling this twice makes two reads in a row fail, each with its own queued Cancel.
        sim.injectFault(Fault::NoAnswer, Link::kAttempts);
        boxes.answer(PromptAnswer::Cancel);
    }
};

// Two codes pass in this window, 0x6281 and 0x6573. Others, such as 0x6507, give the
// wrong-instrument text and clear the flag.
TEST_F(DisplayMainWindows, V6281IdentifiesByTheSecondReadOfWord0) {
    const struct {
        qint32 word0;
        QString text;
        bool identified;
    } cases[] = {{0x6281, kIdentified, true},
                 {0x6573, kIdentified, true},
                 {0x6507, kWrong, false},
                 {0x5173, kWrong, false}};
    for (const auto& c : cases) {
        sim.clearLog();
        // The word must be in place before open(), which does the reading.
        sim.setWord(0, c.word0);
        // An earlier window's identification does not carry over.
        shared().instrument.g_device_identified = true;
        auto w = open<Frm_6281>();
        EXPECT_EQ(status(w.get()), c.text) << c.word0;
        EXPECT_EQ(shared().instrument.g_device_identified, c.identified) << c.word0;
        // T0 selects a word address in hex and T2 fetches the word, so this is word 0 read twice.
        EXPECT_EQ(sim.commands(), (QStringList{"T0 0000", "T2 0000", "T0 0000", "T2 0000"}));
    }
    // A wrong instrument is reported in the status field alone, without a box.
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(DisplayMainWindows, V6281FailedReads) {
    sim.setWord(0, 0x6281);
    // Both reads fail: no connection, and no identification left standing.
    shared().instrument.g_device_identified = true;
    failNextRead();
    failNextRead();
    {
        // The inner block destroys this window before the next one is opened for the second half.
        auto w = open<Frm_6281>();
        EXPECT_EQ(status(w.get()), kNoConnection);
        EXPECT_FALSE(shared().instrument.g_device_identified);
        EXPECT_EQ(boxes.shown().size(), 2) << "only the link's own boxes";
    }
    // The first read fails, the second identifies.
    boxes.clear();
    // One failure is queued this time, so the second read reaches the simulator and its answer
    // decides.
    failNextRead();
    auto w = open<Frm_6281>();
    EXPECT_EQ(status(w.get()), kIdentified);
    EXPECT_TRUE(shared().instrument.g_device_identified);
}

TEST_F(DisplayMainWindows, OfflineTheyJudgeNoInstrument) {
    // The demo value is no instrument's code, and without a port a read
    // yields 0: neither identifies an instrument nor makes it a wrong one.
    for (const bool noPort : {false, true}) {
        SCOPED_TRACE(noPort ? "no port" : "demo mode");
        // The two flags are opposites here, so each pass has exactly one reason for being offline.
        shared().link.g_demo_mode = !noPort;
        shared().link.g_no_port = noPort;
        for (const bool english : {false, true}) {
            shared().options.g_language = english ? 2 : 1;
            shared().instrument.g_device_identified = true;
            // The temporary window lives until the end of the full expression, long enough for
            // status() to copy the text out.
            EXPECT_EQ(status(open<Frm_6281>().get()), QStringLiteral("Demo"));
            EXPECT_FALSE(shared().instrument.g_device_identified);
            EXPECT_EQ(status(open<Frm_5173>().get()), QStringLiteral("Demo"));
        }
    }
    // Eight openings, over both modes, both languages and both windows, sent nothing.
    EXPECT_TRUE(sim.frames().isEmpty());
}

// 0x5173 is 20851 as a number and plain 5173 is 0x1435; the window accepts either. One read is
// enough here, and the 0013 in the log is address 19 in hex.
TEST_F(DisplayMainWindows, V5173IdentifiesByWord19AlsoAsADecimalNumber) {
    const struct {
        qint32 word19;
        QString text;
    } cases[] = {{0x5173, kIdentified}, {5173, kIdentified}, {0x6281, kWrong}, {0, kWrong}};
    for (const auto& c : cases) {
        sim.clearLog();
        sim.setWord(19, c.word19);
        auto w = open<Frm_5173>();
        EXPECT_EQ(status(w.get()), c.text) << c.word19;
        EXPECT_EQ(sim.commands(), (QStringList{"T0 0013", "T2 0000"}));
    }
}

TEST_F(DisplayMainWindows, CaptionsAndMenusInBothLanguages) {
    sim.setWord(0, 0x6281);
    shared().options.g_language = 2;
    auto w = open<Frm_6281>();
    EXPECT_EQ(w->objectName(), QStringLiteral("Frm_6281"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("V6281/R6573 Display instrument"));
    EXPECT_EQ(status(w.get()), QStringLiteral("Communication OK, instrument identified"));
    EXPECT_FALSE(find_child<QLineEdit>(w.get(), "Txt_Schirm")->isEnabled());
    EXPECT_EQ(find_action(w.get(), "Mnu_Linear")->text(),
              QStringLiteral("&Linear conversion table"));
    EXPECT_EQ(find_child<QMenu>(w.get(), "Mnu_Bereich")->title(), QStringLiteral("&Range"));
    EXPECT_EQ(find_action(w.get(), "Mnu_beenden")->text(), QStringLiteral("E&xit"));

    shared().options.g_language = 1;
    // The window stays open; the announcement makes it put up its texts again, the status line
    // included.
    announce_language_change();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("V6281/R6573 Anzeigegerät"));
    EXPECT_EQ(status(w.get()), kIdentified);
    EXPECT_EQ(find_child<QMenu>(w.get(), "Mnu_Bereich")->title(), QStringLiteral("&Bereich"));
    EXPECT_EQ(find_action(w.get(), "Mnu_Verstärkung")->text(), QStringLiteral("&Verstärkung/Gain"));
    EXPECT_EQ(find_action(w.get(), "Mnu_Null")->text(), QStringLiteral("&Null/Zero"));

    sim.setWord(19, 0x5173);
    auto old = open<Frm_5173>();
    EXPECT_EQ(old->windowTitle(), QStringLiteral("V5173 Anzeigegerät"));
    // The access key differs between the two windows: B in the V6281's range menu, r in this one.
    EXPECT_EQ(find_child<QMenu>(old.get(), "Mnu_Bereich")->title(), QStringLiteral("Be&reich"));
}

TEST_F(DisplayMainWindows, MenuItemsOpenTheFamilyWindows) {
    sim.setWord(0, 0x6281);
    // Stubs take the place of the child windows, so the test sees the names the menu asks for.
    // They must be registered before the items are triggered.
    for (const char* name : {"Frm_6281Linear", "Frm_Verstärkung", "Frm_Nullabgleich"})
        stub_window(QString::fromUtf8(name));
    auto w = open<Frm_6281>();
    trigger(w.get(), "Mnu_Linear");
    trigger(w.get(), "Mnu_Verstärkung");
    trigger(w.get(), "Mnu_Null");
    EXPECT_EQ(host.opened(),
              (QStringList{"Frm_6281Linear", "Frm_Verstärkung", "Frm_Nullabgleich"}));
    EXPECT_EQ(ownerOf(QStringLiteral("Frm_6281Linear")), QStringLiteral("Frm_6281"));

    stub_window(QStringLiteral("Frm_5173Linear"));
    sim.setWord(19, 0x5173);
    auto old = open<Frm_5173>();
    trigger(old.get(), "Mnu_Linear");
    // opened() keeps growing through the test, so the newest entry is the one to look at.
    EXPECT_EQ(host.opened().last(), QStringLiteral("Frm_5173Linear"));
}

TEST_F(DisplayMainWindows, ExitEndsTheSessionOnTheV6281Only) {
    sim.setWord(0, 0x6281);
    auto w = open<Frm_6281>();
    // Drops the identifying reads, leaving what Exit itself sends.
    sim.clearLog();
    trigger(w.get(), "Mnu_beenden");
    EXPECT_EQ(sim.commands(), QStringList{"T7 0000"});
    EXPECT_FALSE(w->isVisible());

    sim.setWord(19, 0x5173);
    auto old = open<Frm_5173>();
    sim.clearLog();
    trigger(old.get(), "Mnu_beenden");
    // The same menu item closes the V5173 window without the T7 command.
    EXPECT_TRUE(sim.frames().isEmpty());
    EXPECT_FALSE(old->isVisible());

    // Closing by the frame sends nothing either.
    auto again = open<Frm_6281>();
    sim.clearLog();
    again->close();
    EXPECT_TRUE(sim.frames().isEmpty());
}

TEST_F(DisplayMainWindows, HiddenKeysOpenCalibrationAndTolmo) {
    sim.setWord(0, 0x6281);
    stub_window(QStringLiteral("Frm_6281Initialisieren"));
    stub_window(QStringLiteral("Frm_Tolmo"));
    auto w = open<Frm_6281>();

    // Answers are queued in the order the boxes appear: the password prompt, then the message
    // about the wrong password.
    boxes.answerInput(QStringLiteral("wrong"));
    boxes.answer(PromptAnswer::Ok);
    press(w.get(), Qt::Key_I);
    boxes.answerInput(QString()); // empty: cancelled silently
    press(w.get(), Qt::Key_I);
    EXPECT_TRUE(host.opened().isEmpty());
    // The rejected password made two boxes (prompt and message), the cancelled prompt one. The
    // message is therefore at index 1.
    ASSERT_EQ(boxes.shown().size(), 3);
    EXPECT_EQ(boxes.shown().at(1).text, QStringLiteral("Falsches Passwort !"));

    boxes.answerInput(TestCodes::password);
    press(w.get(), Qt::Key_I);
    EXPECT_EQ(host.opened(), QStringList{"Frm_6281Initialisieren"});
    EXPECT_EQ(ownerOf(QStringLiteral("Frm_6281Initialisieren")), QStringLiteral("Frm_6281"));

    // Ctrl+Shift+L needs no password.
    press(w.get(), Qt::Key_L);
    EXPECT_EQ(host.opened().last(), QStringLiteral("Frm_Tolmo"));
    // The correct password added the fourth box; the Ctrl+Shift+L shortcut added none.
    EXPECT_EQ(boxes.shown().size(), 4);

    sim.setWord(19, 0x5173);
    stub_window(QStringLiteral("Frm_5173Initialisieren"));
    auto old = open<Frm_5173>();
    press(old.get(), Qt::Key_L);
    EXPECT_EQ(host.opened().size(), 2) << "Ctrl+Shift+L does nothing on the V5173";
    boxes.answerInput(TestCodes::password);
    press(old.get(), Qt::Key_I);
    EXPECT_EQ(host.opened().last(), QStringLiteral("Frm_5173Initialisieren"));
}

TEST_F(DisplayMainWindows, AWindowNotBuiltYetIsSaidToBeSo) {
    sim.setWord(0, 0x6281);
    // With its entry gone from the registry the window cannot be opened, and the shortcut has to
    // end in a message instead.
    window_registry().remove(QStringLiteral("Frm_Tolmo"));
    auto w = open<Frm_6281>();
    boxes.answer(PromptAnswer::Ok);
    press(w.get(), Qt::Key_L);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown().at(0).text,
              QStringLiteral("Dieses Fenster wird noch nicht unterstützt."));
}

} // namespace
