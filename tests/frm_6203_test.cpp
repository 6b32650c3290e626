/*
 * Checks the main window of the V6203 and V7203 against a simulated instrument. A test prepares
 * simulator words, link flags or scripted prompt answers, opens the window, then looks at the
 * status line, the shared device code, the logged commands and the windows its menu opens. The
 * order matters: word 27 is read while the window opens, so code, language and offline flags have
 * to be in place before that. Windows behind the menu are replaced by stubs, so these tests cover
 * which window opens and who owns it, not what it does.
 */
#include "common/shared.h"
#include "common/window_registry.h"
#include "instruments/isolating/frm_6203.h"
#include "link/link.h"
#include "support/isolating_fixture.h"
#include "support/logged_frame.h"

#include <QAction>
#include <QLineEdit>
#include <QTest>
#include <memory>

namespace {

class V6203Main : public IsolatingWindowTest {
protected:
    // Txt_Schirm holds the status line, the one place where the window tells the user what it made
    // of the identity read.
    static QString status(QWidget* w) { return find_child<QLineEdit>(w, "Txt_Schirm")->text(); }
};

// Word 27 is compared as a hexadecimal code: 0x6203 and 0x7203 pass, while decimal 6203, which is
// 0x183B, fails although it looks like the type number. A rejected code is still stored in
// g_device_code, so a nonzero value there does not mean that the instrument fits.
TEST_F(V6203Main, OnlyTheTwoDeviceCodesAreAccepted) {
    const QString online = QStringLiteral("Verbindung läuft!");
    const QString wrong = QStringLiteral("!!! ACHTUNG !!!, falsches Instrument");
    const struct {
        qint32 code;
        bool accepted;
    } cases[] = {{0x6203, true}, {0x7203, true}, {6203, false}, {0x6307, false}};
    for (const auto& c : cases) {
        sim.setWord(27, c.code);
        sim.clearLog();
        // Cleared in each pass, so that the last check of the loop tells what this very open did
        // to the flag.
        shared().instrument.g_device_identified = false;
        auto w = open<Frm_6203>();
        EXPECT_EQ(status(w.get()), c.accepted ? online : wrong) << c.code;
        EXPECT_EQ(shared().isolating.g_device_code, c.code);
        EXPECT_EQ(sim.commands(), (QStringList{logged("T0", 27), logged("T2", 0)}))
            << "no unlock and no T7 of its own";
        // The zero and gain dialogs must keep sending their own unlock.
        EXPECT_FALSE(shared().instrument.g_device_identified);
    }
}

TEST_F(V6203Main, DemoModeIsNoInstrumentAndAFailedReadAWrongOne) {
    // The demo value is no instrument's code: the status says "Demo".
    shared().link.g_demo_mode = true;
    // A valid code waits in the simulator: if demo mode read word 27 after all, the window would
    // show a recognised instrument instead of "Demo".
    sim.setWord(27, 0x6203);
    auto demo = open<Frm_6203>();
    EXPECT_EQ(status(demo.get()), "Demo");
    EXPECT_EQ(shared().isolating.g_device_code, 0);
    EXPECT_TRUE(sim.commands().isEmpty());

    // A failed read leaves the reply of an earlier transaction: it is no code.
    shared().link.g_demo_mode = false;
    shared().link.g_reply_value = 0x6203;
    // The fault has to cover all kAttempts tries of the link, since a retry that got through would
    // deliver the valid 0x6203 still in word 27. Cancel then declines the offer of demo mode, so
    // the link stays online.
    sim.injectFault(SimInstrument::Fault::NoAnswer, Link::kAttempts);
    boxes.answer(PromptAnswer::Cancel);
    auto failed = open<Frm_6203>();
    EXPECT_EQ(status(failed.get()), "!!! ACHTUNG !!!, falsches Instrument");
    EXPECT_EQ(shared().isolating.g_device_code, 0);
}

// The link is online when the window starts to open and changes to demo mode in the middle of the
// identity read. The status has to follow the flag as it stands after the read; judged by the
// failed read alone it would report a wrong instrument.
TEST_F(V6203Main, DemoModeChosenAtTheIdentityReadIdentifiesNothing) {
    sim.injectFault(SimInstrument::Fault::NoAnswer, Link::kAttempts);
    boxes.answer(PromptAnswer::Ok); // the link's offer of demo mode: taken
    auto w = open<Frm_6203>();
    ASSERT_TRUE(shared().link.g_demo_mode);
    EXPECT_EQ(status(w.get()), "Demo");
}

// The status line comes from the family main window all instruments share.
TEST_F(V6203Main, WithoutAPortTheStatusIdentifiesNothing) {
    // Without a port the identity read must not reach the simulator, hence the empty command log
    // at the end.
    shared().link.g_no_port = true;
    auto w = open<Frm_6203>();
    // Demo, or no more than that nothing is connected.
    const QString shown = status(w.get());
    EXPECT_TRUE(shown == "Demo" || shown == "keine Verbindung" || shown.isEmpty())
        << shown.toStdString();
    EXPECT_TRUE(sim.commands().isEmpty());
}

TEST_F(V6203Main, MenusInBothLanguages) {
    sim.setWord(27, 0x6203);
    // Language 2 selects the English texts and 1 the German ones; the value is set before the
    // window opens.
    shared().options.g_language = 2;
    auto w = open<Frm_6203>();
    EXPECT_EQ(w->windowTitle(), "V6203 & V7203 Isolation Amplifier");
    EXPECT_EQ(status(w.get()), "Connection established!");
    const std::pair<const char*, const char*> items[] = {
        {"Mnu_Tabellespeichern", "&Save conversion table"},
        {"Mnu_beenden", "E&xit"},
        {"Mnu_Standard", "&Standard type"},
        {"Mnu_Spezial", "L&inear conversion"},
        {"Mnu_Spezialtabelle", "Special conversion &table"},
        {"Mnu_Verstärkung", "&Gain"},
        {"Mnu_Null", "&Zero"},
    };
    // Names such as Mnu_Verstärkung contain an umlaut, so names and texts are converted from
    // UTF-8. Read as Latin-1 the name would match no action.
    for (const auto& [name, text] : items) {
        QAction* a = find_action(w.get(), QString::fromUtf8(name));
        ASSERT_TRUE(a) << name;
        EXPECT_EQ(a->text(), QString::fromUtf8(text)) << name;
    }
    EXPECT_TRUE(find_action(w.get(), "Mnu_Spezialtabelle")->isEnabled());
    shared().options.g_language = 1;
    auto de = open<Frm_6203>();
    EXPECT_EQ(de->windowTitle(), "V6203 & V7203 Trennverstärker");
    EXPECT_EQ(find_action(de.get(), "Mnu_Spezial")->text(), "L&ineartyp");
    EXPECT_EQ(find_action(de.get(), "Mnu_beenden")->text(), "&beenden");
}

TEST_F(V6203Main, MenuItemsOpenTheirWindowsByName) {
    sim.setWord(27, 0x6203);
    const std::pair<const char*, const char*> items[] = {
        {"Mnu_Standard", "Frm_6203Standart"},
        {"Mnu_Spezial", "Frm_6203Spezial"},
        {"Mnu_Spezialtabelle", "Frm_6203Tabellestart"},
        {"Mnu_Verstärkung", "Frm_Verstärkung"},
        {"Mnu_Null", "Frm_Nullabgleich"},
    };
    // The stubs are set up before an item is triggered, so that the window name finds a stub and
    // ownerOf can report who opened it.
    for (const auto& [item, window] : items)
        stub_window(QString::fromUtf8(window));
    auto w = open<Frm_6203>();
    for (const auto& [item, window] : items) {
        trigger(w.get(), QString::fromUtf8(item));
        EXPECT_EQ(ownerOf(QString::fromUtf8(window)), "Frm_6203") << item;
    }
}

TEST_F(V6203Main, TableSaveKeepsTheRangeOfTheTablesInMemory) {
    sim.setWord(27, 0x6203);
    stub_window(QStringLiteral("Frm_SaveTabelle"));
    auto w = open<Frm_6203>();
    // As a range window that programmed 4..20 mA to 0..10 V left it, with a
    // closed curve editor's selection and range word behind it.
    shared().tables.g_table_params[0] = 0x31;
    shared().tables.g_table_params[1] = 6;
    shared().tables.g_table_params[2] = 3;
    // Config word 0 disagrees with the 0x31 in the parameters, so a save that took the range from
    // this word would be caught by the checks below.
    shared().instrument.g_config_word = 0;
    shared().options.g_std_input_types = {true, false, false, false, false, false};
    shared().options.g_std_output_types = {false, false, false, false, true};
    trigger(w.get(), "Mnu_Tabellespeichern");
    EXPECT_EQ(ownerOf(QStringLiteral("Frm_SaveTabelle")), "Frm_6203");
    const auto& params = shared().tables.g_table_params;
    EXPECT_EQ(params[0], 0x31);
    EXPECT_EQ(params[1], 6);
    EXPECT_EQ(params[2], 3);
}

TEST_F(V6203Main, OfflineTheTablesInMemoryAreNotSaved) {
    // They are the curve editor's demo reads, or no instrument's at all.
    stub_window(QStringLiteral("Frm_SaveTabelle"));
    for (const bool noPort : {false, true}) {
        SCOPED_TRACE(noPort ? "no port" : "demo mode");
        // Exactly one of the two flags is set in each pass, so demo mode and the missing port are
        // each shown to block the save by themselves.
        shared().link.g_demo_mode = !noPort;
        shared().link.g_no_port = noPort;
        auto w = open<Frm_6203>();
        // Drops whatever the opening may have shown, so that the count of one below belongs to the
        // menu item alone.
        boxes.clear();
        boxes.answer(PromptAnswer::Ok);
        trigger(w.get(), "Mnu_Tabellespeichern");
        EXPECT_TRUE(ownerOf(QStringLiteral("Frm_SaveTabelle")).isEmpty());
        ASSERT_EQ(boxes.shown().size(), 1);
        EXPECT_EQ(boxes.shown().at(0).text,
                  QStringLiteral("Demo Modus: es wurde nichts aus dem Gerät gelesen, keine Datei "
                                 "geschrieben."));
    }
}

TEST_F(V6203Main, CtrlShiftIOpensTheCalibrationAfterThePassword) {
    sim.setWord(27, 0x6203);
    stub_window(QStringLiteral("Frm_6203Initialisieren"));
    auto w = open<Frm_6203>();
    const Qt::KeyboardModifiers ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
    // A wrong password uses up one input answer and one message closed with Ok. Nothing may have
    // opened by then.
    boxes.answerInput(QStringLiteral("falsch"));
    boxes.answer(PromptAnswer::Ok);
    QTest::keyClick(w.get(), Qt::Key_I, ctrlShift);
    EXPECT_TRUE(host.opened().isEmpty());

    boxes.answerInput(TestCodes::password);
    QTest::keyClick(w.get(), Qt::Key_I, ctrlShift);
    // A count of one also shows that the first, refused attempt did not open the window late.
    ASSERT_EQ(host.opened().size(), 1);
    EXPECT_EQ(host.opened().last(), "Frm_6203Initialisieren");
    EXPECT_EQ(ownerOf(QStringLiteral("Frm_6203Initialisieren")), "Frm_6203");
}

} // namespace
