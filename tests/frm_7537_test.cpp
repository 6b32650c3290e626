/*
 * Checks the V7537 main window, which acts as a menu: it shows a connection status, opens other
 * windows by name and sends nothing to the instrument itself. Language and link flags are set in
 * the shared state before a window is opened, because its texts are chosen from them. Target
 * windows are replaced by stubs, so a test sees which window was asked for and who owns it without
 * running the real one.
 */
#include "common/shared.h"
#include "instruments/isolating/frm_7537.h"
#include "support/isolating_fixture.h"
#include "support/keys.h"

#include <QAction>
#include <QLineEdit>
#include <QTest>

namespace {

class V7537Main : public IsolatingWindowTest {
protected:
    static QString status(QWidget* w) { return find_child<QLineEdit>(w, "Txt_Schirm")->text(); }
};

// Either flag alone is enough for "no connection". In each case a German and an English window are
// opened in turn, and g_device_identified, set beforehand, has to survive both.
TEST_F(V7537Main, StatusTellsWhetherAPortIsInUseAndNothingIsRead) {
    const struct {
        bool demo;
        bool noPort;
        const char* de;
        const char* en;
    } cases[] = {
        {false, false, "Verbindung läuft!", "Connection established!"},
        {true, false, "keine Verbindung", "No connection"},
        {false, true, "keine Verbindung", "No connection"},
    };
    for (const auto& c : cases) {
        shared().link.g_demo_mode = c.demo;
        shared().link.g_no_port = c.noPort;
        shared().instrument.g_device_identified = true;
        shared().options.g_language = 1;
        auto de = open<Frm_7537>();
        EXPECT_EQ(status(de.get()), QString::fromUtf8(c.de));
        EXPECT_FALSE(find_child<QLineEdit>(de.get(), "Txt_Schirm")->isEnabled());
        shared().options.g_language = 2;
        auto en = open<Frm_7537>();
        EXPECT_EQ(status(en.get()), QString::fromUtf8(c.en));
        // The window neither identifies nor clears what another window found.
        EXPECT_TRUE(shared().instrument.g_device_identified);
    }
    EXPECT_TRUE(sim.frames().isEmpty());
}

TEST_F(V7537Main, MenusInBothLanguages) {
    shared().options.g_language = 2;
    auto w = open<Frm_7537>();
    EXPECT_EQ(w->windowTitle(), "7537 Isolation Amplifier");
    const std::pair<const char*, const char*> items[] = {
        {"mnu_Tabellespeichern", "&Save conversion table"},
        {"Mnu_beenden", "E&xit"},
        {"Mnu_Standard", "&Standard type"},
        {"Mnu_Spezial", "L&inear conversion"},
        {"Mnu_Spezialtabelle", "Special conversion &table"},
        {"Mnu_Verstärkung", "&Gain"},
        {"Mnu_Null", "&Zero"},
    };
    // The names go through fromUtf8 because Mnu_Verstärkung holds an umlaut. ASSERT stops the test
    // at a missing action before it is dereferenced.
    for (const auto& [name, text] : items) {
        QAction* a = find_action(w.get(), QString::fromUtf8(name));
        ASSERT_TRUE(a) << name;
        EXPECT_EQ(a->text(), QString::fromUtf8(text)) << name;
    }
    shared().options.g_language = 1;
    auto de = open<Frm_7537>();
    EXPECT_EQ(de->windowTitle(), "7537 Trennverstärker");
    EXPECT_EQ(find_action(de.get(), "Mnu_Spezial")->text(), "L&ineartyp");
    EXPECT_EQ(find_action(de.get(), "mnu_Tabellespeichern")->text(), "&Tabelle speichern");
    EXPECT_EQ(find_action(de.get(), "Mnu_beenden")->text(), "&beenden");
}

TEST_F(V7537Main, MenuItemsOpenTheirWindowsByName) {
    const std::pair<const char*, const char*> items[] = {
        {"Mnu_Standard", "Frm_7537Standart"},
        {"Mnu_Spezial", "Frm_7537Spezial"},
        {"Mnu_Spezialtabelle", "Frm_7537Tabellestart"},
        {"Mnu_Verstärkung", "Frm_Verstärkung"},
        {"Mnu_Null", "Frm_Nullabgleich"},
        {"mnu_Tabellespeichern", "Frm_SaveTabelle"},
    };
    // The stubs are registered before the first trigger, since a menu item looks its window up by
    // name.
    for (const auto& [item, window] : items)
        stub_window(QString::fromUtf8(window));
    auto w = open<Frm_7537>();
    for (const auto& [item, window] : items) {
        trigger(w.get(), QString::fromUtf8(item));
        EXPECT_EQ(ownerOf(QString::fromUtf8(window)), "Frm_7537") << item;
    }
    EXPECT_TRUE(sim.frames().isEmpty());
}

TEST_F(V7537Main, TableSaveKeepsTheRangeOfTheTablesInMemory) {
    stub_window(QStringLiteral("Frm_SaveTabelle"));
    auto w = open<Frm_7537>();
    // As a range window that programmed 4..20 mA to 0..10 V left it.
    shared().tables.g_table_params[0] = 0x31;
    shared().tables.g_table_params[1] = 6;
    shared().tables.g_table_params[2] = 3;
    // A zero configuration word does not match the range above, so parameters rebuilt from it
    // would show up as a change.
    shared().instrument.g_config_word = 0;
    trigger(w.get(), "mnu_Tabellespeichern");
    const auto& params = shared().tables.g_table_params;
    EXPECT_EQ(params[0], 0x31);
    EXPECT_EQ(params[1], 6);
    EXPECT_EQ(params[2], 3);
}

// The shortcut needs exactly Ctrl+Shift+I: with Alt added or Shift missing nothing is asked. A
// wrong password costs one message and opens nothing.
TEST_F(V7537Main, CtrlShiftIAsksThePasswordBeforeTheCalibration) {
    stub_window(QStringLiteral("Frm_7537Initialisieren"));
    auto w = open<Frm_7537>();
    // Unanswered input boxes would fail the test: these keys ask nothing.
    QTest::keyClick(w.get(), Qt::Key_I, kCtrlShift | Qt::AltModifier);
    QTest::keyClick(w.get(), Qt::Key_I, Qt::ControlModifier);
    EXPECT_TRUE(boxes.shown().isEmpty());

    boxes.answerInput(QStringLiteral("falsch"));
    boxes.answer(PromptAnswer::Ok);
    QTest::keyClick(w.get(), Qt::Key_I, kCtrlShift);
    EXPECT_TRUE(host.opened().isEmpty());

    boxes.answerInput(TestCodes::password);
    // The key goes to a box inside the window this time, so the shortcut has to work from a child
    // widget as well.
    QTest::keyClick(find_child<QLineEdit>(w.get(), "Txt_Schirm"), Qt::Key_I, kCtrlShift);
    ASSERT_EQ(host.opened().size(), 1);
    EXPECT_EQ(host.opened().last(), "Frm_7537Initialisieren");
    EXPECT_EQ(ownerOf(QStringLiteral("Frm_7537Initialisieren")), "Frm_7537");
}

} // namespace
