/*
 * Drives the service entries of the main window by key presses, scripted box answers and a host
 * that records which windows were opened. An entry comes either from a code typed into the main
 * window's code box or from the service menu, which the version window opens by a password. Both
 * ways look the target window up by name in the window registry, so a test first settles which
 * names are registered. Answers are queued before the key or call that asks for them; afterwards
 * the tests read the boxes shown, the windows opened and their owners, in order.
 */
#include "app/frm_haupt.h"
#include "app/frm_kundenspezifisch.h"
#include "app/frm_version.h"
#include "common/shared.h"
#include "common/window_registry.h"
#include "support/app_fixture.h"
#include "support/keys.h"
#include "support/test_codes.h"

#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>

namespace {

// The windows a typed code can open. SetUp registers them all, so a matched code finds its window
// unless a test takes the name out again.
const char* const kCodeWindows[] = {"Frm_6195_initialisieren", "Frm_5653Waegezelle",
                                    "Frm_5653Init_V8_22Bit",   "Frm_5653Init_V8_12Bit",
                                    "Frm_5653Init_V5",         "Frm_6307Initialisieren"};

// Gives each test the stored codes and the registered code windows. The registry is global, so
// tests that need a gap in it remove the name or clear it themselves.
class ServiceEntries : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        // The codes are stored before a test builds any window, so no window can start without
        // them.
        TestCodes::store(*store);
        for (const char* name : kCodeWindows)
            registerWindow(QString::fromLatin1(name));
    }

    // Sends the press and its release to the widget given, so the caller decides where the key
    // event starts. One call must give at most one box.
    void pressCodeKey(QWidget* w, Qt::KeyboardModifiers modifiers = kCtrlShift) {
        QTest::keyPress(w, Qt::Key_I, modifiers);
        QTest::keyRelease(w, Qt::Key_I, modifiers);
    }

    // Expects that the last attempt left two boxes: the code box at index 0 and the message at
    // index 1. The size check returns from this helper before at(1) could read past the end. The
    // title is expected to be empty, unlike that of the version window's message.
    void expectWrongCodeBox(const QString& text) {
        ASSERT_EQ(boxes.shown().size(), 2);
        const ShownBox& b = boxes.shown().at(1);
        EXPECT_EQ(b.text, text);
        EXPECT_EQ(b.title, QString());
        EXPECT_EQ(b.icon, PromptIcon::Exclamation);
    }
};

TEST_F(ServiceEntries, OnlyCtrlShiftIOpensTheCodeBox) {
    Frm_Haupt main;
    // Near misses: one modifier short, twice, and one too many. No answer is queued, since none of
    // them may ask for a code.
    pressCodeKey(&main, Qt::ControlModifier);
    pressCodeKey(&main, Qt::ShiftModifier);
    pressCodeKey(&main, kCtrlShift | Qt::AltModifier);
    EXPECT_TRUE(boxes.shown().isEmpty());

    boxes.answerInput(QStringLiteral("L3333"));
    // The key goes to the central widget, not to the main window itself, so the shortcut has to
    // work while a child receives the key.
    pressCodeKey(main.centralWidget());
    // Exactly one box after four key strokes: the three near misses added none, and the release of
    // the key does not open a second one.
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_TRUE(boxes.shown().at(0).masked);
    EXPECT_EQ(host.opened(), QStringList{QStringLiteral("Frm_6307Initialisieren")});
    // The owner is the main window here; the same kind of window opened from the service menu
    // belongs to Frm_Kundenspezifisch instead.
    EXPECT_EQ(ownerOf(QStringLiteral("Frm_6307Initialisieren")), QStringLiteral("Frm_Haupt"));
}

// The spellings are a fixed set and not a comparison without case: where a code has two letters,
// both upper, both lower, and upper before lower are accepted. Lower before upper is refused, as
// the next test shows.
TEST_F(ServiceEntries, EveryAcceptedSpellingOpensItsWindow) {
    const struct {
        const char* typed;
        const char* window;
    } cases[] = {
        {"K1111", "Frm_6195_initialisieren"},   {"k1111", "Frm_6195_initialisieren"},
        {"W2222H822", "Frm_5653Init_V8_22Bit"}, {"w2222h822", "Frm_5653Init_V8_22Bit"},
        {"W2222h822", "Frm_5653Init_V8_22Bit"}, {"W2222H812", "Frm_5653Init_V8_12Bit"},
        {"w2222h812", "Frm_5653Init_V8_12Bit"}, {"W2222h812", "Frm_5653Init_V8_12Bit"},
        {"W2222H5", "Frm_5653Init_V5"},         {"w2222h5", "Frm_5653Init_V5"},
        {"W2222h5", "Frm_5653Init_V5"},         {"L3333", "Frm_6307Initialisieren"},
        {"l3333", "Frm_6307Initialisieren"},
    };
    // One main window takes all the codes in turn, so the host's list must equal the table's
    // window column, repeats included.
    Frm_Haupt main;
    QStringList expected;
    for (const auto& c : cases) {
        boxes.answerInput(QString::fromLatin1(c.typed));
        main.run_code_box();
        expected << QString::fromLatin1(c.window);
    }
    EXPECT_EQ(host.opened(), expected);
    // 13 codes give 13 boxes. A refused code would add a message and make the count larger.
    EXPECT_EQ(boxes.shown().size(), static_cast<int>(std::size(cases))); // only the code boxes
}

TEST_F(ServiceEntries, RefusedCodesShowTheWrongCodeBox) {
    // The whole text has to match: a trailing space is not trimmed, the one mixed spelling is not
    // accepted, and a letter too many at either end is refused.
    const char* const refused[] = {"L3333 ", "w2222H822", "W2222H822x", "LL3333"};
    for (const char* typed : refused) {
        // Cleared for each code, because expectWrongCodeBox counts from the first box of the
        // attempt.
        boxes.clear();
        Frm_Haupt main;
        boxes.answerInput(QString::fromLatin1(typed));
        boxes.answer(PromptAnswer::Ok);
        main.run_code_box();
        expectWrongCodeBox(QStringLiteral("Falsches Passwort !"));
    }
    // The host's record is not cleared between the rounds, so one check after the loop covers all
    // the refused codes.
    EXPECT_TRUE(host.opened().isEmpty());
}

// Cancelling is handled like a wrong code and gets the same message. Languages 3 and 4 have an
// empty text, yet the box still appears, so there are two boxes in every round.
TEST_F(ServiceEntries, CancelledCodeBoxIsAWrongCodeByLanguage) {
    const struct {
        int language;
        const char* text;
    } cases[] = {{1, "Falsches Passwort !"}, {2, "Wrong password !"}, {3, ""}, {4, ""}};
    for (const auto& c : cases) {
        boxes.clear();
        // Set before the main window is built, so that the window never sees the language of the
        // round before.
        shared().options.g_language = c.language;
        Frm_Haupt main;
        // No value stands for Cancel, as distinct from an empty text confirmed with OK.
        boxes.answerInput(std::nullopt);
        boxes.answer(PromptAnswer::Ok);
        main.run_code_box();
        expectWrongCodeBox(QString::fromLatin1(c.text));
    }
    EXPECT_TRUE(host.opened().isEmpty());
}

// The code box shows this window modeless, so it stays open while the test goes on. That is why a
// second request can meet an open instance, which a modal window would prevent.
TEST_F(ServiceEntries, TheLoadCellWindowOfTheCodeBoxIsOneModelessInstance) {
    Frm_Haupt main;
    boxes.answerInput(QStringLiteral("W2222"));
    main.run_code_box();
    boxes.answerInput(QStringLiteral("w2222"));
    main.run_code_box();
    // Two spellings of the code were entered, but the second one must find the open window and not
    // create another.
    ASSERT_EQ(host.modeless().size(), 1);
    // A QPointer turns null when the window is deleted, so the check after the close does not
    // touch a dangling pointer.
    QPointer<QWidget> loadCell = host.modeless().at(0);
    ASSERT_TRUE(loadCell);
    EXPECT_TRUE(loadCell->isVisible());

    // The service menu does not open a second instance beside it.
    Frm_Kundenspezifisch menu(&main);
    QAction* entry = action(&menu, QStringLiteral("Mnu_5653Waegezelle"));
    ASSERT_TRUE(entry && entry->isEnabled());
    boxes.answer(PromptAnswer::Ok);
    entry->trigger();
    // Still one entry after three requests: two typed codes and one menu entry.
    EXPECT_EQ(host.opened(), QStringList{QStringLiteral("Frm_5653Waegezelle")});
    // Two code boxes come first, so the menu's message is the third box, at index 2.
    ASSERT_EQ(boxes.shown().size(), 3);
    EXPECT_TRUE(boxes.shown().at(2).text.contains(QStringLiteral("bereits geöffnet")));

    // Once it is closed, the service menu shows it modally.
    loadCell->close();
    // Closing only posts the deletion, and no event loop runs here to carry it out. Without this
    // call loadCell would still be set and the menu entry could meet the old instance.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(loadCell);
    entry->trigger();
    // The second entry in the list is the modal window from the menu; the first is the modeless
    // one from the code box.
    EXPECT_EQ(host.opened().size(), 2);
    EXPECT_EQ(ownerOf(QStringLiteral("Frm_5653Waegezelle")),
              QStringLiteral("Frm_Kundenspezifisch"));
}

TEST_F(ServiceEntries, AMatchedCodeWithoutItsWindowSaysSo) {
    // Only the window's name is taken out; the code itself still matches. The message must
    // therefore differ from the one for a wrong code.
    window_registry().remove(QStringLiteral("Frm_6307Initialisieren"));
    Frm_Haupt main;
    boxes.answerInput(QStringLiteral("L3333"));
    boxes.answer(PromptAnswer::Ok);
    main.run_code_box();
    EXPECT_TRUE(host.opened().isEmpty());
    ASSERT_EQ(boxes.shown().size(), 2);
    EXPECT_EQ(boxes.shown().at(1).text,
              QStringLiteral("Dieses Fenster wird noch nicht unterstützt."));
}

// The windows nest: the menu action shows the version window, its callback types the password, and
// the accepted password shows the service menu, whose callback counts the entries. Both callbacks
// have to be set before the action is triggered.
TEST_F(ServiceEntries, VersionWindowAndServicePassword) {
    shared().options.g_language = 2;
    Frm_Haupt main;
    // Stays at -1 if the service menu is never shown, which tells that case from a menu without
    // entries, 0.
    int menuEntries = -1;
    host.onShow(QStringLiteral("Frm_Version"), [&](QDialog* version) {
        EXPECT_EQ(version->windowTitle(), QStringLiteral("Version"));
        EXPECT_EQ(version->findChild<QLabel*>(QStringLiteral("Lbl_Version"))->text(),
                  QStringLiteral("2.29.00"));
        EXPECT_EQ(version->findChild<QLabel*>(QStringLiteral("Label3"))->text(),
                  QStringLiteral("Version"));
        // Empty and wrong passwords open nothing.
        boxes.answerInput(QString());
        // An empty password closes quietly, so only the password box is queued for and counted.
        QTest::keyClick(version, Qt::Key_I, kCtrlShift);
        // The trailing space makes the password wrong, so a second answer is queued for the
        // message that follows.
        boxes.answerInput(QStringLiteral("sesam "));
        boxes.answer(PromptAnswer::Ok);
        QTest::keyClick(version, Qt::Key_I, kCtrlShift);
        // Ctrl+I alone does nothing here either.
        QTest::keyClick(version, Qt::Key_I, Qt::ControlModifier);
        boxes.answerInput(QStringLiteral("sesam"));
        QTest::keyClick(version, Qt::Key_I, kCtrlShift);
        // The version window must outlast the service menu opened from it and close only by its
        // own button.
        EXPECT_TRUE(version->isVisible());
        QTest::mouseClick(version->findChild<QPushButton*>(QStringLiteral("But_OK")),
                          Qt::LeftButton);
        EXPECT_FALSE(version->isVisible());
    });
    host.onShow(QStringLiteral("Frm_Kundenspezifisch"), [&](QDialog* menu) {
        EXPECT_EQ(menu->windowTitle(), QStringLiteral("Kundenspezifische Geräte initialisieren"));
        menuEntries = 0;
        // Counts what a user can trigger: separators, actions that only open a submenu and actions
        // without a name are left out. That gives 15 in the device menu, 6 in its submenu and 1
        // under Extra, 22 in all.
        for (QAction* a : menu->findChildren<QAction*>())
            if (!a->isSeparator() && !a->menu() && !a->objectName().isEmpty())
                ++menuEntries;
    });
    action(&main, QStringLiteral("Mnu_Version"))->trigger();
    EXPECT_EQ(host.opened(),
              (QStringList{QStringLiteral("Frm_Version"), QStringLiteral("Frm_Kundenspezifisch")}));
    EXPECT_EQ(menuEntries, 22);
    ASSERT_EQ(boxes.shown().size(), 4);
    EXPECT_EQ(boxes.shown().at(2).text, QStringLiteral("Wrong password !"));
    EXPECT_EQ(boxes.shown().at(2).title, QStringLiteral("Input error"));
}

// Writes a menu as one string per action in menu order, a separator as "-" and any other as
// name=text. A submenu appears as a single line; its own entries need a call of their own.
QStringList layout_of(QMenu* menu) {
    QStringList out;
    for (QAction* a : menu->actions())
        out << (a->isSeparator() ? QStringLiteral("-") : a->objectName() + '=' + a->text());
    return out;
}

TEST_F(ServiceEntries, ServiceMenuLayout) {
    Frm_Kundenspezifisch menu(nullptr);
    QMenu* devices = menu.findChild<QMenu*>(QStringLiteral("Mnu_Geräte"));
    QMenu* v5583 = menu.findChild<QMenu*>(QStringLiteral("meu_V5583"));
    QMenu* extra = menu.findChild<QMenu*>(QStringLiteral("mnu_Eepromlesen"));
    // Checked before the titles are read, since findChild gives null for a name it does not find.
    ASSERT_TRUE(devices && v5583 && extra);
    EXPECT_EQ(devices->title(), QStringLiteral("&Geräte"));
    EXPECT_EQ(extra->title(), QStringLiteral("&Extra"));
    // The whole list is compared, so a moved entry, a changed mnemonic or a missing separator
    // fails, and so does the loss of the separator after the last entry.
    EXPECT_EQ(layout_of(devices),
              (QStringList{"Mnu_RqxInterfaceanalog=&1. RQX_Interface_Analog",
                           "-",
                           "Mnu_5653Waegezelle=&2. V5653 Wägezelle",
                           "Mnu_5653Init_V5=&3. V5653 Wägezelle V5",
                           "Mnu_5653Init_V8_12Bit=&4. V5653 Wägezelle V8 12/14Bit",
                           "Mnu_5653Init_V8_22Bit=&5. V5653 Wägezelle V8 22/14Bit",
                           "Mnu_5653Dateninterface=&6. V5653 Dateninterface",
                           "-",
                           "mnu_V5376_Modbus=&7. V5376 Modbus Testroutine",
                           "-",
                           "mnu_V5521_Leitwert=&8. V5521 Abgleich",
                           "-",
                           "meu_V5583=&9. V5583",
                           "-",
                           "mnu_V6459_pH=&10. V6459 pH-Messverstärker",
                           "-",
                           "mnu_V6298_1W_mA=&11. V6298_V83_BT_Abgleich",
                           "-",
                           "mnu_V6185=&12. V6185",
                           "-",
                           "mnu_V6172=&13. V6172",
                           "-",
                           "mnu_V6195=&14. V6195 Leitwertmodul ZSK",
                           "-",
                           "mnu_V6217=&15. V6217 Applikationsboard",
                           "mnu_V6217Sim=&16. V6217 Phasenmodul Sim.",
                           "-"}));
    EXPECT_EQ(layout_of(v5583), (QStringList{"mnu_V5583_pH=&1. V5583 Analog Abgleich",
                                             "mnu_V5583_RS485=&2. V5583 RS485 Abgleich",
                                             "mnu_V5583_RS485_mA=&3. V5583 RS485->mA Abgleich",
                                             "mnu_V5583_mV=&4. V5583 1W_mV Abgleich",
                                             "mnu_V5583_mA=&5. V5583 1W_mA Abgleich",
                                             "mnu_V5583_pH_pH=&6. V5583_pH_pH_Abgleich"}));
    EXPECT_EQ(layout_of(extra), QStringList{"mnu_EepromManipulation=&1. Eeprom Manipulation"});
}

// Pairs each of the 22 menu entries with the window name it asks the registry for. A new entry
// needs a line here and in the layout test, and the count of 22 in the version test changes with
// it.
TEST_F(ServiceEntries, ServiceEntriesOpenTheirRegisteredWindowAndOthersAreDisabled) {
    const struct {
        const char* entry;
        const char* window;
    } entries[] = {
        {"Mnu_RqxInterfaceanalog", "Frm_RQXinterface"},
        {"Mnu_5653Waegezelle", "Frm_5653Waegezelle"},
        {"Mnu_5653Init_V5", "Frm_5653Init_V5"},
        {"Mnu_5653Init_V8_12Bit", "Frm_5653Init_V8_12Bit"},
        {"Mnu_5653Init_V8_22Bit", "Frm_5653Init_V8_22Bit"},
        {"Mnu_5653Dateninterface", "Frm_5653Dateninterface"},
        {"mnu_V5376_Modbus", "Frm_5376Modbus"},
        {"mnu_V5521_Leitwert", "Frm_5521Initialisieren"},
        {"mnu_V5583_pH", "Frm_5583_Analog_mA_Initialisieren"},
        {"mnu_V5583_RS485", "Frm_5583_RS485Initialisieren"},
        {"mnu_V5583_RS485_mA", "Frm_5583_RS485_mAInitialisieren"},
        {"mnu_V5583_mV", "Frm_5583_mV_Initialisieren"},
        {"mnu_V5583_mA", "Frm_5583_1W_mA_Initialisieren"},
        {"mnu_V5583_pH_pH", "Frm_5583_pH_pH_Initialisieren"},
        {"mnu_V6459_pH", "Frm_6459_Initialisieren"},
        {"mnu_V6298_1W_mA", "Frm_V6298_V83_BT_mA_Abgleich"},
        {"mnu_V6185", "Frm_6185"},
        {"mnu_V6172", "Frm_6172Auslesen"},
        {"mnu_V6195", "Frm_6195_initialisieren"},
        {"mnu_V6217", "Frm_6217_Init_Applikationmodul"},
        {"mnu_V6217Sim", "Frm_6217_PhasenmodulSimulator"},
        {"mnu_EepromManipulation", "Frm_EepromManipulation"},
    };
    // Drops the names SetUp registered; otherwise five of the entries below would find their
    // window and be enabled.
    window_registry().clear();
    {
        // This menu lives only in the block, and a new one is built after the registration. The
        // test thus does not rely on an existing menu following later changes of the registry.
        Frm_Kundenspezifisch menu(nullptr);
        for (const auto& e : entries) {
            QAction* a = action(&menu, QString::fromLatin1(e.entry));
            ASSERT_TRUE(a) << e.entry;
            EXPECT_FALSE(a->isEnabled()) << e.entry;
            EXPECT_EQ(a->toolTip(), QStringLiteral("Noch nicht unterstützt")) << e.entry;
        }
    }
    for (const auto& e : entries)
        registerWindow(QString::fromLatin1(e.window));
    Frm_Kundenspezifisch menu(nullptr);
    QStringList expected;
    for (const auto& e : entries) {
        QAction* a = action(&menu, QString::fromLatin1(e.entry));
        // Stops here if the entry is disabled, since triggering a disabled action does nothing and
        // would only show up later as a gap in the list.
        ASSERT_TRUE(a->isEnabled()) << e.entry;
        a->trigger();
        expected << QString::fromLatin1(e.window);
        EXPECT_EQ(ownerOf(QString::fromLatin1(e.window)), QStringLiteral("Frm_Kundenspezifisch"));
    }
    // The windows must come in table order, one for each trigger, without a box in between.
    EXPECT_EQ(host.opened(), expected);
    EXPECT_TRUE(boxes.shown().isEmpty());
}

} // namespace
