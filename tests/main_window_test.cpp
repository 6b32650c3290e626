/*
 * Runs the main window through start-up, use and shut-down with a simulated port, prepared box
 * answers and an ini store of its own. What start_up() reads or asks for has to be in place first:
 * available ports, stored keys and box answers. The tests then compare the window, the shared
 * state and the store. Corrected placements are written during start-up, while a newly chosen port
 * reaches the store at shut-down. Tests that loop over cases start the window anew in each pass
 * and reset the fixture state that the pass depends on.
 */
#include "app/frm_haupt.h"
#include "common/shared.h"
#include "common/window_registry.h"
#include "link/halvik_session.h"
#include "support/app_fixture.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QMenu>
#include <memory>

namespace {

const QSize kScreen(15360, 11520); // 95 %: 14592 x 10944
const QString kPosition = QStringLiteral("Position");
const QString kTypes = QStringLiteral("Standardtypen");

// The store, port and boxes belong to the fixture, not to the window, so they outlast each window
// and carry their state into the next pass of a loop.
class MainWindow : public AppTest {
protected:
    // The screen size is set before start_up(), because the stored placement is corrected there.
    // The limits are then 14592 and 10944 on whatever screen the tests run.
    std::unique_ptr<Frm_Haupt> startUp() {
        auto main = std::make_unique<Frm_Haupt>();
        main->setScreenTwips(kScreen);
        main->start_up();
        return main;
    }
    // Gives a case its own ini file, so keys written by an earlier case cannot show up in it. The
    // global settings get just a raw pointer: the fixture keeps ownership, and set_settings() has
    // to follow each replacement of the store.
    void freshStore(int n) {
        store = std::make_unique<Settings>(dir.filePath(QStringLiteral("case%1.ini").arg(n)));
        set_settings(store.get());
    }
    // An absent key yields "<missing>", which keeps it apart from a key stored with an empty
    // value.
    QString stored(const QString& section, const QString& key) const {
        return store->get(section, key, QStringLiteral("<missing>"));
    }
    // A null argument leaves its key out of the store, which lets a case describe a partly stored
    // placement. Keys are converted from UTF-8 because of the ö in "Höhe"; the values are plain
    // ASCII.
    void storePlacement(const char* x, const char* y, const char* w, const char* h) {
        const auto put = [&](const char* key, const char* v) {
            if (v)
                store->save(kPosition, QString::fromUtf8(key), QString::fromLatin1(v));
        };
        put("X", x);
        put("Y", y);
        put("Breite", w);
        put("Höhe", h);
    }
};

TEST_F(MainWindow, FirstStartOpensAt45With12200By9775AndLeavesThePlacementUnset) {
    port.setAvailablePorts({1});
    auto main = startUp();
    EXPECT_TRUE(boxes.shown().isEmpty());
    EXPECT_EQ(main->placementTwips(), QRect(45, 45, 12200, 9775));
    // The default 45 goes to the window but not into the options. An empty optional therefore
    // still tells "nothing stored" from a stored 45.
    EXPECT_FALSE(shared().options.g_main_left.has_value());
    EXPECT_FALSE(shared().options.g_main_top.has_value());
    EXPECT_FALSE(store->contains(kPosition, QStringLiteral("X")));
    EXPECT_TRUE(port.isOpen());
    // The whole list is compared, so a second open or other line settings would fail here as well.
    EXPECT_EQ(port.opens(), (QList<QPair<int, QString>>{{1, QStringLiteral("9600,N,8,1")}}));
    EXPECT_FALSE(shared().link.g_no_port);
    EXPECT_EQ(shared().options.g_language, 1);
    EXPECT_EQ(shared().texts.g_txt_comm_error, QStringLiteral("Fehler Kommunikation"));
    EXPECT_EQ(main->windowTitle(), QStringLiteral("Dyro"));
}

TEST_F(MainWindow, StartUpLeavesTheBusAndSetsTheFilePlaceOnceAPortOpened) {
    // The three ways start-up can go: the port is there, another one is declined, or none exists.
    // The drive is "c:" in the first two, also after the No, and stays empty in the last.
    const struct {
        QSet<int> ports;
        std::optional<PromptAnswer> question;
        const char* drive;
    } cases[] = {
        {{1}, std::nullopt, "c:"}, {{2}, PromptAnswer::No, "c:"}, {{}, PromptAnswer::Ok, ""}};
    for (const auto& c : cases) {
        reset_shared();
        port.close();
        port.setAvailablePorts(c.ports);
        // Both values are set to the opposite of what is expected, so the checks below show that
        // start_up() reset them and did not just find them at their defaults.
        shared().bus.g_halvik_active = true;
        port.setReceiveThreshold(1);
        if (c.question)
            boxes.answer(*c.question);
        auto main = startUp();
        EXPECT_FALSE(shared().bus.g_halvik_active);
        EXPECT_EQ(port.receiveThreshold(), 0);
        EXPECT_EQ(shared().files.g_last_drive, QString::fromLatin1(c.drive));
        EXPECT_EQ(shared().files.g_last_path, QString::fromLatin1(c.drive));
        EXPECT_TRUE(shared().files.g_last_filename.isEmpty());
    }
}

TEST_F(MainWindow, StoredPlacementIsCorrectedAndSavedAtOnce) {
    // Edges on the limit stay (14592, 10944); beyond it they become 0, as 11000 does for Y.
    // Extents are clamped instead: 1500 gives 2000, and 20000 gives 14592 in width and 10944 in
    // height. In the last row only X is stored: Y then becomes 0, not the 45 of a first start,
    // while width and height take their defaults of 12200 and 9775.
    const struct {
        const char *x, *y, *w, *h;
        QRect expected;
    } cases[] = {
        {"-500", "100", "12000", "9000", {0, 100, 12000, 9000}},
        {"15000", "100", "12000", "9000", {0, 100, 12000, 9000}},
        {"14592", "10944", "12000", "9000", {14592, 10944, 12000, 9000}},
        {"300", "-1", "1500", "9000", {300, 0, 2000, 9000}},
        {"300", "11000", "20000", "20000", {300, 0, 14592, 10944}},
        {"300", "200", "12000", "1999", {300, 200, 12000, 2000}},
        {"700", nullptr, nullptr, nullptr, {700, 0, 12200, 9775}},
    };
    int n = 0;
    for (const auto& c : cases) {
        // The last row depends on the new store: Y, Breite and Höhe saved by the rows before it
        // would otherwise be read as its own.
        freshStore(++n);
        port.close();
        port.setAvailablePorts({1});
        storePlacement(c.x, c.y, c.w, c.h);
        auto main = startUp();
        // The label needs no guard for x, which is set in every row; the other three may be null.
        const QString label = QStringLiteral("%1/%2/%3/%4")
                                  .arg(c.x, c.y ? c.y : "-", c.w ? c.w : "-", c.h ? c.h : "-");
        EXPECT_EQ(main->placementTwips(), c.expected) << label.toStdString();
        const OptionState& o = shared().options;
        // An option left unset turns into -9, a value no expected rectangle contains, so it shows
        // up as a mismatch.
        EXPECT_EQ(QRect(o.g_main_left.value_or(-9), o.g_main_top.value_or(-9),
                        o.g_main_width.value_or(-9), o.g_main_height.value_or(-9)),
                  c.expected)
            << label.toStdString();
        // Corrected values are in the store before the window is ever shown.
        const auto expectSaved = [&](const char* key, const char* before, int value) {
            // A default that was used for an absent key must not be written back as if the user
            // had chosen it.
            if (!before)
                EXPECT_EQ(stored(kPosition, QString::fromUtf8(key)), QStringLiteral("<missing>"));
            else
                EXPECT_EQ(stored(kPosition, QString::fromUtf8(key)), QString::number(value))
                    << key << " " << label.toStdString();
        };
        expectSaved("X", c.x, c.expected.x());
        expectSaved("Y", c.y, c.expected.y());
        expectSaved("Breite", c.w, c.expected.width());
        expectSaved("Höhe", c.h, c.expected.height());
    }
}

TEST_F(MainWindow, StoredPortOutside1To255StartsTheSearchAt1) {
    for (const char* stored : {"0", "256", "-3", "abc"}) {
        reset_shared();
        // The port outlasts the window of the previous pass. Without closing it, isOpen() below
        // could be true from that earlier start.
        port.close();
        port.setAvailablePorts({1});
        store->save(kOptions, QStringLiteral("COMMPORT"), QString::fromLatin1(stored));
        auto main = startUp();
        // Port 1 is the only one available. No box, number 1 and an open port together show that
        // the bad value was replaced without asking the user, for text such as "abc" as well as
        // for numbers out of range.
        EXPECT_TRUE(boxes.shown().isEmpty()) << stored;
        EXPECT_EQ(shared().options.g_comm_port, 1) << stored;
        EXPECT_TRUE(port.isOpen()) << stored;
    }
}

TEST_F(MainWindow, AnotherPortAnsweredYesIsKept) {
    // Port 3 is stored but just port 4 exists, which is what makes start_up() ask. The answer is
    // prepared beforehand because the question comes up inside startUp().
    store->save(kOptions, QStringLiteral("COMMPORT"), QStringLiteral("3"));
    port.setAvailablePorts({4});
    boxes.answer(PromptAnswer::Yes);
    auto main = startUp();
    ASSERT_EQ(boxes.shown().size(), 1);
    const ShownBox& q = boxes.shown().at(0);
    EXPECT_EQ(q.title, QStringLiteral("Dyro COM Port nicht vorhanden!"));
    EXPECT_EQ(q.text, QStringLiteral("Der früher verwendete Dyro COM Port ist nicht vorhanden!\n"
                                     "Soll ein anderer Port gewählt werden?"));
    EXPECT_EQ(q.icon, PromptIcon::None);
    EXPECT_EQ(q.buttons, PromptButtons::YesNo);
    EXPECT_EQ(shared().options.g_comm_port, 4);
    EXPECT_TRUE(port.isOpen());
    EXPECT_EQ(port.portNumber(), 4);
    EXPECT_FALSE(shared().link.g_no_port);
    // Start-up changes the number in the options alone. The store keeps 3 until shut_down() writes
    // the 4, unlike a corrected placement, which is saved at once.
    EXPECT_EQ(stored(kOptions, QStringLiteral("COMMPORT")), QStringLiteral("3"));
    main->shut_down();
    EXPECT_EQ(stored(kOptions, QStringLiteral("COMMPORT")), QStringLiteral("4"));
}

TEST_F(MainWindow, AnotherPortAnsweredNoWorksWithoutAPort) {
    store->save(kOptions, QStringLiteral("COMMPORT"), QStringLiteral("3"));
    store->save(kOptions, QStringLiteral("Sprache"), QStringLiteral("2"));
    port.setAvailablePorts({4});
    boxes.answer(PromptAnswer::No);
    auto main = startUp();
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown().at(0).title, QStringLiteral("Dyro COM port not available!"));
    EXPECT_EQ(boxes.shown().at(0).text,
              QStringLiteral("The previously used Dyro COM port not available!\n"
                             "Should annother port be selected?"));
    // Declining keeps the number 3 and records the missing port in g_no_port instead. Shut-down
    // thus writes 3 again, and the next start looks for the same port.
    EXPECT_EQ(shared().options.g_comm_port, 3);
    EXPECT_FALSE(port.isOpen());
    EXPECT_TRUE(shared().link.g_no_port);
    main->shut_down();
    EXPECT_EQ(stored(kOptions, QStringLiteral("COMMPORT")), QStringLiteral("3"));
}

TEST_F(MainWindow, NoPortAtAllShowsOneErrorBoxByLanguage) {
    // No ports are made available here: the test relies on the simulated port starting with none.
    // One box is expected, with an error icon and no question about another port.
    const struct {
        const char* language;
        const char *text, *title;
    } cases[] = {{"1", "Kein aktiver Serialport verfügbar!", "Fehler Serialport"},
                 {"2", "No active serial port available!", "Error serialport"}};
    for (const auto& c : cases) {
        reset_shared();
        // Boxes of the previous pass are dropped, since the size check below expects exactly one
        // per start.
        boxes.clear();
        store->save(kOptions, QStringLiteral("Sprache"), QString::fromLatin1(c.language));
        boxes.answer(PromptAnswer::Ok);
        auto main = startUp();
        ASSERT_EQ(boxes.shown().size(), 1);
        EXPECT_EQ(boxes.shown().at(0).text, QString::fromUtf8(c.text));
        EXPECT_EQ(boxes.shown().at(0).title, QString::fromUtf8(c.title));
        EXPECT_EQ(boxes.shown().at(0).icon, PromptIcon::Critical);
        EXPECT_TRUE(shared().link.g_no_port);
        EXPECT_FALSE(port.isOpen());
        // With nothing to choose from, no open is even recorded on the port.
        EXPECT_TRUE(port.opens().isEmpty());
    }
}

TEST_F(MainWindow, WorkingWithoutAPortFromTheStartIsShownInTheCaption) {
    // Two different ways to end up with g_no_port set; the caption has to be the same for both.
    const struct {
        const char* why;
        QSet<int> ports;
        PromptAnswer answer;
    } cases[] = {{"no port at all", {}, PromptAnswer::Ok},
                 {"another port declined", {4}, PromptAnswer::No}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        reset_shared();
        boxes.clear();
        store->save(kOptions, QStringLiteral("COMMPORT"), QStringLiteral("3"));
        port.setAvailablePorts(c.ports);
        boxes.answer(c.answer);
        auto main = startUp();
        ASSERT_TRUE(shared().link.g_no_port);
        EXPECT_EQ(main->windowTitle(), QStringLiteral("Demo Modus, kein Serialport – Dyro"));
        // Checked again after show(), because showing the window must not put the plain caption
        // back.
        main->show();
        EXPECT_EQ(main->windowTitle(), QStringLiteral("Demo Modus, kein Serialport – Dyro"));
    }
}

TEST_F(MainWindow, MenusCarryTheirCaptionsByLanguage) {
    // Language 3 stands for any unknown number: the menus fall back to German, while the shared
    // texts stay unassigned, as the check after the loop shows.
    const struct {
        int language;
        const char *file, *options, *exit, *instrument, *about, *first;
    } cases[] = {
        {1, "&Datei", "Opti&onen", "&Beenden", "&Gerätetyp", "&Info zu VORNIX Dyro",
         "&1. V5173 Anzeigegerät"},
        {2, "&File", "Opti&ons", "E&xit", "&Instrument", "&About VORNIX Dyro", "&1. V5173 Display"},
        {3, "&Datei", "Opti&onen", "&Beenden", "&Gerätetyp", "&Info zu VORNIX Dyro",
         "&1. V5173 Anzeigegerät"},
    };
    for (const auto& c : cases) {
        // The reset also clears the shared texts of the pass before. The check after the loop
        // needs this, and needs language 3 to be the last row; otherwise it would see the texts of
        // language 2.
        reset_shared();
        port.close();
        port.setAvailablePorts({1});
        store->save(kOptions, QStringLiteral("Sprache"), c.language);
        auto main = startUp();
        const auto text = [&](const char* name) {
            QAction* a = action(main.get(), QString::fromUtf8(name));
            return a ? a->text() : QStringLiteral("<none>");
        };
        EXPECT_EQ(text("Mnu_Datei"), QString::fromUtf8(c.file));
        EXPECT_EQ(text("Mnu_DateiOptionen"), QString::fromUtf8(c.options));
        EXPECT_EQ(text("Mnu_DateiBeenden"), QString::fromUtf8(c.exit));
        EXPECT_EQ(text("Mnu_Gerätetyp"), QString::fromUtf8(c.instrument));
        EXPECT_EQ(text("Mnu_Help"), QStringLiteral("&?"));
        EXPECT_EQ(text("Mnu_Version"), QString::fromUtf8(c.about));
        EXPECT_EQ(text("Mnu_GerätetypV5173"), QString::fromUtf8(c.first));
        EXPECT_EQ(text("Mnu_GerätetypV6294"), QStringLiteral("&14. V6294 pH"));
    }
    // A language other than 1 or 2 assigns no shared text.
    EXPECT_EQ(shared().texts.g_txt_comm_error, QString());
}

TEST_F(MainWindow, StandardTypesAreReadWithDefaultsAndSavedAsTrueFalse) {
    port.setAvailablePorts({1});
    // Three spellings are read: "False", "True" and "-1", which counts as true. The other eight
    // keys stay absent and take their defaults.
    store->save(kTypes, QStringLiteral("E0...1V"), QStringLiteral("False"));
    store->save(kTypes, QStringLiteral("E4...20mA"), QStringLiteral("True"));
    store->save(kTypes, QStringLiteral("A0...20mA"), QStringLiteral("-1"));
    auto main = startUp();
    const OptionState& o = shared().options;
    EXPECT_EQ(o.g_std_input_types, (std::array<bool, 6>{false, false, false, false, false, true}));
    // Output 0 is true by default, as nothing is stored for A0...1V; output 3 is true because of
    // the stored "-1".
    EXPECT_EQ(o.g_std_output_types, (std::array<bool, 5>{true, false, false, true, false}));
    // Shut-down writes all eleven keys, including those never stored, and in one spelling: the
    // "-1" of A0...20mA comes back as "True".
    main->shut_down();
    const struct {
        const char* key;
        const char* value;
    } expected[] = {{"E0...1V", "False"},   {"E0...5V", "False"},   {"E0...10V", "False"},
                    {"E0...100V", "False"}, {"E0...20mA", "False"}, {"E4...20mA", "True"},
                    {"A0...1V", "True"},    {"A0...5V", "False"},   {"A0...10V", "False"},
                    {"A0...20mA", "True"},  {"A4...20mA", "False"}};
    for (const auto& e : expected)
        EXPECT_EQ(stored(kTypes, QString::fromLatin1(e.key)), QString::fromLatin1(e.value))
            << e.key;
}

TEST_F(MainWindow, ExitSavesEveryKeyAndUnloadsTheOpenWindows) {
    port.setAvailablePorts({2});
    store->save(kOptions, QStringLiteral("COMMPORT"), QStringLiteral("2"));
    store->save(kOptions, QStringLiteral("Sprache"), QStringLiteral("2"));
    // The stored code equals the one typed below. The code box then opens the window registered
    // here, which gives the exit an open window to unload.
    store->save(QStringLiteral("Service"), QStringLiteral("CodeV5653"), QStringLiteral("W2222"));
    registerWindow(QStringLiteral("Frm_5653Waegezelle"));
    auto main = startUp();
    boxes.answerInput(QStringLiteral("W2222"));
    main->run_code_box();
    ASSERT_EQ(host.modeless().size(), 1);
    // A QPointer turns null when its widget is destroyed, so it can be tested after the exit
    // without touching freed memory.
    QPointer<QWidget> loadCell = host.modeless().at(0);

    main->setPlacementTwips({150, 300, 9000, 6000});
    action(main.get(), QStringLiteral("Mnu_DateiBeenden"))->trigger();
    // No event loop runs in this test, so deletions requested with deleteLater() would stay
    // pending. They are delivered by hand before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(loadCell);
    EXPECT_EQ(stored(kPosition, QStringLiteral("X")), QStringLiteral("150"));
    EXPECT_EQ(stored(kPosition, QStringLiteral("Y")), QStringLiteral("300"));
    EXPECT_EQ(stored(kPosition, QStringLiteral("Breite")), QStringLiteral("9000"));
    EXPECT_EQ(stored(kPosition, QStringLiteral("Höhe")), QStringLiteral("6000"));
    EXPECT_EQ(stored(kOptions, QStringLiteral("COMMPORT")), QStringLiteral("2"));
    EXPECT_EQ(stored(kOptions, QStringLiteral("Sprache")), QStringLiteral("2"));
    // One type key is enough here; the test of the standard types compares all eleven.
    EXPECT_EQ(store->contains(kTypes, QStringLiteral("A4...20mA")), true);
}

TEST_F(MainWindow, AFullScreenWindowIsSavedAt95Percent) {
    // Width and height are judged separately: in the last row only the width fills the screen and
    // shrinks. 15359 x 11519 is above 95 % too, but is saved unchanged because it falls one twip
    // short of the full screen.
    const struct {
        QRect window;
        int width, height;
    } cases[] = {{{0, 0, 15360, 11520}, 14592, 10944},
                 {{0, 0, 15359, 11519}, 15359, 11519},
                 {{0, 0, 15360, 9000}, 14592, 9000}};
    for (const auto& c : cases) {
        port.close();
        port.setAvailablePorts({1});
        auto main = startUp();
        // The rows share one store, so the second leaves 15359 behind and the third start corrects
        // it to 14592. Setting the placement after start-up overrides that and keeps the rows
        // independent.
        main->setPlacementTwips(c.window);
        main->close();
        EXPECT_EQ(stored(kPosition, QStringLiteral("Breite")), QString::number(c.width));
        EXPECT_EQ(stored(kPosition, QStringLiteral("Höhe")), QString::number(c.height));
    }
}

TEST_F(MainWindow, AWindowMovedByTheUserIsSavedWhereItIs) {
    port.setAvailablePorts({1});
    auto main = startUp();
    // Moves and sizes the widget in pixels, past setPlacementTwips(), so saving has to read the
    // real geometry. The expected values follow from 15 twips per pixel: 100 gives 1500, 40 gives
    // 600, 700 gives 10500 and 500 gives 7500.
    main->move(100, 40);
    main->resize(700, 500);
    main->close();
    EXPECT_EQ(stored(kPosition, QStringLiteral("X")), QStringLiteral("1500"));
    EXPECT_EQ(stored(kPosition, QStringLiteral("Y")), QStringLiteral("600"));
    EXPECT_EQ(stored(kPosition, QStringLiteral("Breite")), QStringLiteral("10500"));
    EXPECT_EQ(stored(kPosition, QStringLiteral("Höhe")), QStringLiteral("7500"));
}

} // namespace
