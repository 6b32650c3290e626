#include "common/shared.h"
#include "common/texts.h"
#include "instruments/transducer/frm_5537.h"
#include "link/link.h"
#include "support/calibration_fixture.h"
#include "support/keys.h"

#include <QAction>
#include <QLineEdit>
#include <QTest>

namespace {

class V5537Main : public CalibrationWindowTest {
protected:
    void SetUp() override {
        CalibrationWindowTest::SetUp();
        assign_shared_texts(1);
    }
    static QString status(QWidget* w) { return find_child<QLineEdit>(w, "Txt_Schirm")->text(); }
};

TEST_F(V5537Main, IdentifiesOnlyTheV5537) {
    // 0x7537 differs from 0x5537 in one digit, so the whole word has to match and not just its
    // last digits.
    const struct {
        qint32 word;
        const char* de;
        const char* en;
        bool identified;
    } cases[] = {
        {0x5537, "V5537 identifiziert, Kommunikation läuft", "V5537 identified, Communication OK",
         true},
        {0, "Fehler Kommunikation oder falsches Gerät", "Error communication or wrong instrument",
         false},
        {0x7537, "Fehler Kommunikation oder falsches Gerät",
         "Error communication or wrong instrument", false},
        // An instrument that answers the demo value is a wrong one, not a demo.
        {222, "Fehler Kommunikation oder falsches Gerät", "Error communication or wrong instrument",
         false},
    };
    for (const int language : {1, 2})
        for (const auto& c : cases) {
            shared().options.g_language = language;
            // Preset to the opposite of what is expected, so the check fails if the window leaves
            // the flag alone.
            shared().instrument.g_device_identified = !c.identified;
            sim.setWord(0, c.word);
            sim.clearLog();
            auto w = open<Frm_5537>();
            EXPECT_EQ(status(w.get()), QString::fromUtf8(language == 1 ? c.de : c.en)) << c.word;
            EXPECT_EQ(shared().instrument.g_device_identified, c.identified) << c.word;
            EXPECT_EQ(sim.commands(), (QStringList{unlock(), logged("T0", 0), logged("T2", 0)}));
        }
    // The address frame as sent: the ASCII codes of T00000 add up to 0x144, and 0x100 - 0x44 gives
    // the checksum BC.
    EXPECT_EQ(frames()[1], ":T00000BC");
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(V5537Main, DemoModeIsToldAsDemo) {
    shared().link.g_demo_mode = true;
    // Set as if an instrument had been identified earlier; opening in demo mode has to clear it.
    shared().instrument.g_device_identified = true;
    auto w = open<Frm_5537>();
    EXPECT_EQ(status(w.get()), "Demo Mode, keine Kommunikation");
    EXPECT_FALSE(shared().instrument.g_device_identified);
    EXPECT_TRUE(sim.frames().isEmpty());
    shared().options.g_language = 2;
    // Opened after the language changed, so status and title come in English; in demo mode the
    // title also carries a prefix.
    auto en = open<Frm_5537>();
    EXPECT_EQ(status(en.get()), "Demo mode, no communication");
    EXPECT_EQ(en->windowTitle(), "Demo mode – V5537 Isolating Amplifier");
}

// The status line comes from the family main window all instruments share.
TEST_F(V5537Main, WithoutAPortTheStatusIdentifiesNothing) {
    shared().link.g_no_port = true;
    shared().instrument.g_device_identified = true;
    auto w = open<Frm_5537>();
    // The demo text and an empty line are both accepted; what counts is that the flag is cleared
    // and nothing is sent.
    const QString shown = status(w.get());
    EXPECT_TRUE(shown == "Demo Mode, keine Kommunikation" || shown.isEmpty())
        << shown.toStdString();
    EXPECT_FALSE(shared().instrument.g_device_identified);
    EXPECT_TRUE(sim.frames().isEmpty());
}

TEST_F(V5537Main, AFailedReadShowsNothingAndTheWindowStaysUsable) {
    shortTimeouts();
    sim.setWord(0, 0x5537);
    sim.onCommand(QStringLiteral("T2"), [](const SimFrame&) { return SimReply::none(); });
    boxes.answer(PromptAnswer::Cancel); // the link's offer of demo mode
    auto w = open<Frm_5537>();
    // Silence is not reported as a wrong instrument: the status stays empty instead of showing the
    // error text.
    EXPECT_EQ(status(w.get()), "");
    EXPECT_FALSE(shared().instrument.g_device_identified);
    EXPECT_TRUE(find_action(w.get(), "Mnu_Linearbereich")->isEnabled());
}

TEST_F(V5537Main, MenusInBothLanguages) {
    sim.setWord(0, 0x5537);
    const struct {
        const char* name;
        const char* de;
        const char* en;
    } items[] = {{"Mnu_beenden", "&beenden", "&exit"},
                 {"Mnu_Linearbereich", "&Linearbereich", "&Linear range"}};
    for (const int language : {1, 2}) {
        shared().options.g_language = language;
        auto w = open<Frm_5537>();
        EXPECT_EQ(w->windowTitle(),
                  language == 1 ? "V5537 Trennwandler" : "V5537 Isolating Amplifier");
        for (const auto& i : items)
            EXPECT_EQ(find_action(w.get(), i.name)->text(),
                      QString::fromUtf8(language == 1 ? i.de : i.en));
    }
}

TEST_F(V5537Main, TheRangeItemUnlocksAndOpensTheRangeWindow) {
    sim.setWord(0, 0x5537);
    stub_window(QStringLiteral("Frm_5537Bereich"));
    auto w = open<Frm_5537>();
    // Removes the unlock sent at opening; the one expected below comes from the menu item.
    sim.clearLog();
    trigger(w.get(), "Mnu_Linearbereich");
    EXPECT_EQ(sim.commands(), QStringList{unlock()});
    EXPECT_EQ(ownerOf(QStringLiteral("Frm_5537Bereich")), "Frm_5537");
}

TEST_F(V5537Main, ExitSendsNothing) {
    sim.setWord(0, 0x5537);
    auto w = open<Frm_5537>();
    sim.clearLog();
    trigger(w.get(), "Mnu_beenden");
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(sim.frames().isEmpty());
}

TEST_F(V5537Main, CtrlShiftIAndThePasswordOpenTheCalibration) {
    sim.setWord(0, 0x5537);
    stub_window(QStringLiteral("Frm_5537Initialisieren"));
    auto w = open<Frm_5537>();
    // Other modifiers, or a wrong or empty password, open nothing.
    QTest::keyClick(w.get(), Qt::Key_I, kCtrlShift | Qt::AltModifier);
    QTest::keyClick(w.get(), Qt::Key_I, Qt::ControlModifier);
    EXPECT_TRUE(boxes.shown().isEmpty());
    boxes.answerInput(QStringLiteral("falsch"));
    boxes.answer(PromptAnswer::Ok);
    QTest::keyClick(w.get(), Qt::Key_I, kCtrlShift);
    boxes.answerInput(QString());
    QTest::keyClick(w.get(), Qt::Key_I, kCtrlShift);
    EXPECT_TRUE(host.opened().isEmpty());
    // shown() lists the password prompts too: index 0 is the first prompt, index 1 the message
    // after the wrong password.
    EXPECT_EQ(boxes.shown()[1].text, "Falsches Passwort !");

    boxes.answerInput(TestCodes::password);
    // Sent to the status field and not to the window: the combination has to work from a child
    // widget too.
    QTest::keyClick(find_child<QLineEdit>(w.get(), "Txt_Schirm"), Qt::Key_I, kCtrlShift);
    EXPECT_EQ(host.opened(), QStringList{"Frm_5537Initialisieren"});
    EXPECT_EQ(ownerOf(QStringLiteral("Frm_5537Initialisieren")), "Frm_5537");
    EXPECT_TRUE(w->isVisible());
}

} // namespace
