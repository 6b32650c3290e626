/*
 * Triggers the items of the instrument menu and checks the state of the serial line when the
 * matching window opens. A plain item ends an earlier use of the line, brings the port to 9600
 * baud four-wire, sends the unlock word and then shows its window; the load cell item works at
 * 19200 baud in two-wire mode. The show handlers record the line settings at the moment of
 * opening, because the mode can change again once the window closes. Without a port the windows
 * still open, but nothing is sent.
 */
#include "app/frm_haupt.h"
#include "app/instrument_menu.h"
#include "common/config.h"
#include "common/shared.h"
#include "link/halvik_session.h"
#include "support/app_fixture.h"
#include "support/link_fixture.h"

#include <QAction>
#include <QMenu>
#include <QTest>

namespace {

// Connects a menu action with the window it opens. ownWord marks an instrument that is unlocked
// with write_unlock_word_6172() instead of the common word.
struct Item {
    const char* control;
    const char* window;
    bool ownWord;
};

// The load cell item is not in this table because it reopens the port with other settings; it has
// its own tests.
const Item kPlainItems[] = {
    {"Mnu_GerätetypV5173", "Frm_5173", false}, {"Mnu_GerätetypV5281", "Frm_5281", false},
    {"Mnu_GerätetypV6281", "Frm_6281", false}, {"Mnu_GerätetypV5294", "Frm_5294", false},
    {"Mnu_GerätetypV5307", "Frm_5307", false}, {"Mnu_GerätetypV6307", "Frm_6307", false},
    {"Mnu_GerätetypV5768", "Frm_5768", false}, {"Mnu_GerätetypV5537", "Frm_5537", false},
    {"Mnu_GerätetypV7537", "Frm_7537", false}, {"Mnu_GerätetypV6203", "Frm_6203", false},
    {"Mnu_GerätetypV5362", "Frm_5362", false}, {"Mnu_GerätetypV6172", "Frm_6172", true},
    {"Mnu_GerätetypV6294", "Frm_6294", false},
};

// What the line looked like when a family window opened.
struct AtOpen {
    QString settings;
    bool twoWire = false;
    bool demo = false;
    int frames = 0;
};

class InstrumentMenuTest : public LinkTest {
protected:
    void SetUp() override {
        LinkTest::SetUp();
        // Windows are registered before the main window is built, because a menu item is enabled
        // only when its window is known.
        windows = std::make_unique<TestWindows>();
        for (const Item& i : kPlainItems)
            registerAndWatch(QString::fromUtf8(i.window));
        registerAndWatch(QStringLiteral("Frm_5653"));
        // A four-wire instrument at 9600 baud does not understand other speeds.
        sim.onCommand(QStringLiteral("T8"), [this](const SimFrame&) -> std::optional<SimReply> {
            // Silence at the wrong speed makes a missed port change show up as an unacknowledged
            // unlock. Returning nullopt leaves the reply to the simulator's normal handling.
            if (port.settings() != QStringLiteral("9600,N,8,1") && !expectLoadCell)
                return SimReply::none();
            return std::nullopt;
        });
        main = std::make_unique<Frm_Haupt>();
    }
    void TearDown() override {
        // Reverse of SetUp, so the main window does not outlive the registrations it was built on.
        main.reset();
        windows.reset();
        LinkTest::TearDown();
    }
    void registerAndWatch(const QString& name) {
        windows->add(name);
        host.onShow(name, [this, name](QDialog*) {
            // The frame count at this moment tells whether the unlock went out before the window
            // was shown. A later opening of the same window overwrites the record.
            seen[name] = {port.settings(), shared().link.g_two_wire_mode, shared().link.g_demo_mode,
                          static_cast<int>(sim.frames().size())};
        });
    }
    void trigger(const char* control) {
        QAction* a = find_action(main.get(), QString::fromUtf8(control));
        // A failed assertion leaves this helper only; the calling test runs on to its own checks.
        ASSERT_TRUE(a) << control;
        ASSERT_TRUE(a->isEnabled()) << control;
        a->trigger();
    }
    quint16 lastUnlockWord() {
        const QList<SimFrame> frames = sim.frames();
        // Looks at the last frame alone, so it must be read before anything else is sent; 0 means
        // that there was no frame or that the last one was no unlock.
        if (frames.isEmpty() || frames.last().command != QStringLiteral("T8"))
            return 0;
        return static_cast<quint16>(frames.last().value);
    }

    std::unique_ptr<TestWindows> windows;
    std::unique_ptr<Frm_Haupt> main;
    QHash<QString, AtOpen> seen;
    bool expectLoadCell = false;
};

TEST_F(InstrumentMenuTest, EveryItemUnlocksAndThenOpensItsWindow) {
    for (const Item& i : kPlainItems) {
        sim.clearLog();
        shared().link.g_demo_mode = true; // accepted earlier: the item goes online again
        trigger(i.control);
        const QString window = QString::fromUtf8(i.window);
        ASSERT_EQ(host.opened().last(), window) << i.control;
        EXPECT_EQ(windows->ownerOf(window), QStringLiteral("Frm_Haupt"));
        ASSERT_EQ(sim.frames().size(), 1) << i.control;
        EXPECT_EQ(sim.frames().at(0).command, QStringLiteral("T8"));
        EXPECT_EQ(lastUnlockWord(),
                  i.ownWord ? Config::write_unlock_word_6172() : Config::write_unlock_word())
            << i.control;
        EXPECT_EQ(seen[window].frames, 1) << "unlocked before the window opened";
        EXPECT_FALSE(seen[window].demo);
    }
    EXPECT_TRUE(boxes.shown().isEmpty());
    // If both words were equal, the check of ownWord above would prove nothing.
    EXPECT_NE(Config::write_unlock_word(), Config::write_unlock_word_6172());
}

TEST_F(InstrumentMenuTest, MenuLayoutAndCaptions) {
    QMenu* menu = main->findChild<QMenu*>(QStringLiteral("Mnu_Gerätetyp"));
    ASSERT_TRUE(menu);
    // Separators become a dash, so grouping and order are compared along with the captions.
    QStringList layout;
    for (QAction* a : menu->actions())
        layout << (a->isSeparator() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(layout,
              (QStringList{"&1. V5173 Anzeigegerät", "&2. V5281/V5376 Anzeigegerät",
                           "&3. V6281/R6573 Anzeigegerät", "-", "&4. V5294 pH/rH Messgerät",
                           "&5. V5307/V5376 Leitwertmessgerät", "&6. V6307/R6573 Leitwertmessgerät",
                           "&7. V5768 Leitwertmessgerät", "-", "&8. V5537 Trennwandler",
                           "&9. V7537 Trennwandler", "&10. V6203/V7203 Trennwandler", "-",
                           "&11. V5362 Grenzwertgeber", "-", "&12. V5653 Wägezelle", "-",
                           "&13. V6172 pH-Regler", "&14. V6294 pH"}));
    // Language 2 is English. assign_captions() relabels the existing actions, so the same menu
    // pointer can be read again.
    shared().options.g_language = 2;
    main->assign_captions();
    QStringList english;
    for (QAction* a : menu->actions())
        if (!a->isSeparator())
            english << a->text();
    EXPECT_EQ(
        english,
        (QStringList{"&1. V5173 Display", "&2. V5281/V5376 Display", "&3. V6281/R6573 Display",
                     "&4. V5294 pH/rH Instrument", "&5. V5307/V5376 Conductivity Instrument",
                     "&6. V6307/R6573 Conductivity Instrument", "&7. V5768 Conductivity Instrument",
                     "&8. V5537 Isolating Amplifier", "&9. V7537 Isolating Amplifier",
                     "&10. V6203/V7203 Isolating Amplifier", "&11. V5362 Treshold Converter",
                     "&12. V5653 Load Cell", "&13. V6172 pH-Controller", "&14. V6294 pH"}));
}

TEST_F(InstrumentMenuTest, ItemsWithoutTheirWindowAreDisabledAndSaySo) {
    // The old object is destroyed first; a plain assignment would build the new TestWindows while
    // the old registrations still exist.
    windows.reset();
    windows = std::make_unique<TestWindows>();
    windows->add(QStringLiteral("Frm_6281"));
    Frm_Haupt fresh;
    shared().options.g_language = 2;
    fresh.assign_captions();
    for (QAction* a : fresh.findChild<QMenu*>(QStringLiteral("Mnu_Gerätetyp"))->actions()) {
        if (a->isSeparator())
            continue;
        const bool built = a->objectName() == QStringLiteral("Mnu_GerätetypV6281");
        EXPECT_EQ(a->isEnabled(), built) << a->objectName().toStdString();
        // Compares two truth values, so the hint must be there for a missing window and must be
        // absent for the one that exists.
        EXPECT_EQ(a->toolTip() == QStringLiteral("Not supported yet"), !built)
            << a->objectName().toStdString();
    }
}

TEST_F(InstrumentMenuTest, LoadCellItemUsesTwoWireAt19200OnlyWhileItsWindowIsOpen) {
    expectLoadCell = true;
    useTwoWire();
    // Cleared so that the item itself has to switch the mode on.
    shared().link.g_two_wire_mode = false;
    shared().options.g_comm_port = 1;
    // The second round starts with the port already at 19200 baud and must reopen it all the same.
    for (int round = 0; round < 2; ++round) {
        const int opensBefore = port.opens().size();
        trigger("Mnu_GerätetypV5653");
        ASSERT_EQ(host.opened().last(), QStringLiteral("Frm_5653"));
        EXPECT_EQ(port.opens().size(), opensBefore + 1) << "reopened each time";
        EXPECT_EQ(port.opens().last(), qMakePair(1, QStringLiteral("19200,N,8,1")));
        EXPECT_EQ(seen[QStringLiteral("Frm_5653")].settings, QStringLiteral("19200,N,8,1"));
        EXPECT_TRUE(seen[QStringLiteral("Frm_5653")].twoWire);
        EXPECT_EQ(lastUnlockWord(), Config::write_unlock_word());
        EXPECT_FALSE(shared().link.g_two_wire_mode);
        // After the window, two-wire mode is taken back but the speed is not; the next plain item
        // has to restore 9600 baud.
        EXPECT_EQ(port.settings(), QStringLiteral("19200,N,8,1"));
    }
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(InstrumentMenuTest, APlainItemAfterTheLoadCellReachesTheFourWireInstrumentAt9600) {
    expectLoadCell = true;
    useTwoWire();
    trigger("Mnu_GerätetypV5653");
    ASSERT_EQ(port.settings(), QStringLiteral("19200,N,8,1"));

    // Back on the four-wire instrument.
    expectLoadCell = false;
    port.setLoopbackEcho(false);
    sim.setReplyDelay(0);
    sim.clearLog();
    trigger("Mnu_GerätetypV6281");
    EXPECT_EQ(port.opens().last(), qMakePair(1, QStringLiteral("9600,N,8,1")));
    EXPECT_EQ(seen[QStringLiteral("Frm_6281")].settings, QStringLiteral("9600,N,8,1"));
    EXPECT_FALSE(seen[QStringLiteral("Frm_6281")].twoWire);
    // A single frame shows that the first unlock attempt already went out at the right speed.
    ASSERT_EQ(sim.frames().size(), 1);
    EXPECT_TRUE(sim.frames().at(0).valid);
    EXPECT_TRUE(boxes.shown().isEmpty()) << "the unlock was acknowledged";

    // Already at 9600 four-wire: the port is left alone.
    const int opens = port.opens().size();
    trigger("Mnu_GerätetypV5173");
    EXPECT_EQ(port.opens().size(), opens);
}

TEST_F(InstrumentMenuTest, APlainItemAfterATwoWireWindowClearsTwoWireMode) {
    // A calibration window left two-wire mode set at 9600.
    shared().link.g_two_wire_mode = true;
    // The port already runs at 9600 baud, so comparing the port settings alone would miss the
    // leftover mode.
    trigger("Mnu_GerätetypV5307");
    EXPECT_FALSE(seen[QStringLiteral("Frm_5307")].twoWire);
    EXPECT_TRUE(boxes.shown().isEmpty());
    EXPECT_EQ(lastUnlockWord(), Config::write_unlock_word());
}

TEST_F(InstrumentMenuTest, APlainItemAfterABusThatStayedActiveGetsItsReply) {
    // A bus window left its claim on the line at 38400 baud.
    HalvikSession leftOver;
    port.close();
    port.setSettings(QStringLiteral("38400,N,8,1"));
    port.open();
    port.setReceiveThreshold(1);
    trigger("Mnu_GerätetypV5294");
    // The claim is gone although leftOver still exists: the menu item releases the bus itself
    // instead of waiting for the session to end.
    EXPECT_FALSE(shared().bus.g_halvik_active);
    EXPECT_EQ(port.receiveThreshold(), 0);
    EXPECT_EQ(seen[QStringLiteral("Frm_5294")].settings, QStringLiteral("9600,N,8,1"));
    EXPECT_EQ(lastUnlockWord(), Config::write_unlock_word());
    EXPECT_TRUE(boxes.shown().isEmpty()) << "the unlock was acknowledged";
}

TEST_F(InstrumentMenuTest, WithoutAPortItemsSendNothingAndTheLoadCellLeavesThePortAlone) {
    shared().link.g_no_port = true;
    port.close();
    // 9 differs from the port number 1 in use, so copying either number over the other would show
    // in the checks below.
    shared().options.g_comm_port = 9;
    const int opens = port.opens().size();
    trigger("Mnu_GerätetypV5173");
    trigger("Mnu_GerätetypV5653");
    trigger("Mnu_GerätetypV6172");
    EXPECT_EQ(host.opened(), (QStringList{QStringLiteral("Frm_5173"), QStringLiteral("Frm_5653"),
                                          QStringLiteral("Frm_6172")}));
    EXPECT_TRUE(sim.frames().isEmpty());
    EXPECT_EQ(port.opens().size(), opens);
    EXPECT_EQ(port.portNumber(), 1);
    EXPECT_EQ(shared().options.g_comm_port, 9);
    EXPECT_TRUE(seen[QStringLiteral("Frm_5653")].twoWire);
    EXPECT_FALSE(shared().link.g_two_wire_mode);
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(InstrumentMenuTest, LoadCellItemWhosePortCannotOpenShowsTheNoPortBox) {
    shared().options.g_comm_port = 6; // not present
    shared().texts.g_txt_no_serial_port = QStringLiteral("Kein aktiver Serialport verfügbar!");
    shared().texts.g_txt_serial_port_error = QStringLiteral("Fehler Serialport");
    // A leftover text, so that the empty value below proves that the item clears it.
    shared().link.g_last_error_text = QStringLiteral("old");
    boxes.answer(PromptAnswer::Ok);
    trigger("Mnu_GerätetypV5653");
    EXPECT_TRUE(host.opened().isEmpty());
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown().at(0).text, QStringLiteral("Kein aktiver Serialport verfügbar!"));
    EXPECT_EQ(boxes.shown().at(0).title, QStringLiteral("Fehler Serialport"));
    EXPECT_EQ(boxes.shown().at(0).icon, PromptIcon::Critical);
    // Two-wire mode is off even though no window ran whose closing could have reset it.
    EXPECT_FALSE(shared().link.g_two_wire_mode);
    EXPECT_TRUE(shared().link.g_last_error_text.isEmpty());
    EXPECT_TRUE(sim.frames().isEmpty());
}

} // namespace
