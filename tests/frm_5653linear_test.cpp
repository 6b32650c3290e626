/*
 * Drives the window that programs the linear measuring range against a simulated load-cell module
 * and compares both the texts it shows and the exact commands it sends. Words 6 and 7 hold the 4
 * mA and 20 mA points in hundredths of a percent of the captured span, word 8 the integration
 * count. The words are set before the window opens, because loading reads them; openWindow() then
 * empties the log, so that a comparison sees only what the test itself caused. Answers to message
 * boxes are queued before the click that raises them.
 */
#include "common/shared.h"
#include "instruments/loadcell/frm_5653.h"
#include "instruments/loadcell/frm_5653linear.h"
#include "support/logged_frame.h"
#include "support/window_fixture.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

namespace {

// The range setup against the simulated module on its two-wire line: words 1
// and 2 hold the captured span, "T9" answers the present reading.
class LoadCellRange : public WindowTest {
protected:
    using Window = std::unique_ptr<Frm_5653Linear>;

    // A test starts with points at 0.00 % and 100.00 % and an integration count of 4. One that
    // needs other values at loading overwrites the words before it opens the window.
    void SetUp() override {
        WindowTest::SetUp();
        useTwoWire();
        sim.setWord(1, 234);
        sim.setWord(2, 3890);
        sim.setWord(6, 0);
        sim.setWord(7, 10000);
        sim.setWord(8, 4);
        // The member is read anew at each T9, so a test can change the load while the window is
        // open.
        sim.onCommand(QStringLiteral("T9"), [this](const SimFrame&) -> std::optional<SimReply> {
            return SimReply::data(reading, "T9");
        });
    }

    Window openWindow() {
        Window w = open<Frm_5653Linear>();
        sim.clearLog();
        return w;
    }
    static QString text(const Window& w, const char* name) {
        return find_child<QLineEdit>(w.get(), QString::fromUtf8(name))->text();
    }
    // What reached word 6 or 7 after the unlock, with the take-over.
    static QStringList pointWritten(int word, qint32 value) {
        // T0 sets the address for the T1 that follows, so the two belong together. Comparing the
        // whole list also fails on a command too many.
        return {logged_unlock(), logged("T0", word), logged("T1", value), logged("A5", 0)};
    }

    qint32 reading = 3890;
};

// The points are shown divided by 100, so 1250 becomes 12.50, while the count in word 8 is shown
// as it is. The log is not emptied here, since the reads of the load are what is compared.
TEST_F(LoadCellRange, LoadsTheModulesPointsOnTwoWireAt19200) {
    sim.setWord(6, 1250);
    sim.setWord(7, 9875);
    sim.setWord(8, 16);
    Window w = open<Frm_5653Linear>();
    EXPECT_EQ(sim.commands(),
              (QStringList{logged("T0", 1), logged("T2", 0), logged("T0", 2), logged("T2", 0),
                           logged("T0", 6), logged("T2", 0), logged("T0", 7), logged("T2", 0),
                           logged("T0", 8), logged("T2", 0)}));
    EXPECT_EQ(text(w, "Txt_EingangMin"), QStringLiteral("12.50"));
    EXPECT_EQ(text(w, "Txt_EingangMax"), QStringLiteral("98.75"));
    EXPECT_EQ(text(w, "Txt_AnzZyklen"), QStringLiteral("16"));
    EXPECT_TRUE(shared().link.g_two_wire_mode);
    EXPECT_EQ(port.settings(), QStringLiteral("19200,N,8,1"));
    w->reject();
    EXPECT_FALSE(shared().link.g_two_wire_mode) << "closed in any way: two-wire off";
}

TEST_F(LoadCellRange, DemoLoadShowsTheDemoValues) {
    shared().link.g_demo_mode = true;
    Window w = open<Frm_5653Linear>();
    EXPECT_TRUE(sim.commands().isEmpty());
    EXPECT_EQ(text(w, "Txt_EingangMin"), QStringLiteral("0.00"));
    EXPECT_EQ(text(w, "Txt_EingangMax"), QStringLiteral("100.00"));
    EXPECT_EQ(text(w, "Txt_AnzZyklen"), QStringLiteral("4"));
}

// 50 % becomes 5000. The other point is read from the module first, because the gap is measured
// against what word 7 holds at that moment and not against the text in the other box.
TEST_F(LoadCellRange, APercentageWritesItsPointAfterTheGapRule) {
    Window w = openWindow();
    enter_text(w.get(), "Txt_EingangMin", "50");
    click(w.get(), "But_EingangMin");
    EXPECT_EQ(sim.commands(),
              (QStringList{logged("T0", 7), logged("T2", 0)} + pointWritten(6, 5000)));
    EXPECT_EQ(sim.word(6), 5000);
    EXPECT_EQ(text(w, "Txt_EingangMin"), QStringLiteral("50.00"));
    EXPECT_TRUE(find_child<QPushButton>(w.get(), "But_EingangMin")->isEnabled());
}

TEST_F(LoadCellRange, APercentageOutOfRangeIsOnlyCorrectedInTheBox) {
    Window w = openWindow();
    // A number outside 0 to 130 goes to the nearer limit, a text to the box's own default, 0.00 or
    // 100.00. The click ends with the correction and does not send the corrected value.
    const struct {
        const char* box;
        const char* button;
        const char* typed;
        const char* shown;
    } cases[] = {
        {"Txt_EingangMin", "But_EingangMin", "-1", "0.00"},
        {"Txt_EingangMin", "But_EingangMin", "131", "130.00"},
        {"Txt_EingangMax", "But_EingangMax", "abc", "100.00"},
        {"Txt_EingangMin", "But_EingangMin", "zz", "0.00"},
    };
    for (const auto& c : cases) {
        enter_text(w.get(), c.box, c.typed);
        click(w.get(), c.button);
        EXPECT_EQ(text(w, c.box), QString::fromUtf8(c.shown)) << c.typed;
    }
    EXPECT_TRUE(sim.commands().isEmpty()) << "nothing sent";
    EXPECT_TRUE(boxes.shown().isEmpty());
}

// The gap must be at least 1 %, which is 100 in the words. 99.5 % is 9950, only 50 above the 9900
// in word 6. Ok places the point 1.5 % from the other one: 99.00 + 1.5 = 100.5, written as 10050.
TEST_F(LoadCellRange, TooSmallAGapAsksAndOkMovesThePointAway) {
    sim.setWord(6, 9900);
    Window w = openWindow();
    enter_text(w.get(), "Txt_EingangMax", "99.5");
    boxes.answer(PromptAnswer::Ok);
    click(w.get(), "But_EingangMax");
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].title,
              QStringLiteral("Fehler: Differenz zwischen 4mA min. und 20mA max. zu gering"));
    EXPECT_EQ(boxes.shown()[0].buttons, PromptButtons::OkCancel);
    EXPECT_TRUE(boxes.shown()[0].text.startsWith(QStringLiteral(
        "Die Differenz zwischen Null(4mA) und Maximum(20mA) ist kleiner als\r\n1%.")));
    EXPECT_EQ(sim.word(7), 10050);
    EXPECT_EQ(text(w, "Txt_EingangMax"), QStringLiteral("100.5"));

    // Against the 20 mA point the 4 mA point moves down, never across it.
    sim.setWord(7, 10000);
    sim.clearLog();
    // With word 7 back at 10000 the gap is again 50, now from below: 100.00 - 1.5 = 98.5.
    enter_text(w.get(), "Txt_EingangMin", "99.5");
    boxes.answer(PromptAnswer::Ok);
    click(w.get(), "But_EingangMin");
    EXPECT_EQ(sim.word(6), 9850);
    EXPECT_EQ(text(w, "Txt_EingangMin"), QStringLiteral("98.5"));
}

// The question comes after the read of word 6 but before the unlock, so Cancel leaves the module
// as it was.
TEST_F(LoadCellRange, CancelOnTheGapQuestionEmptiesTheBoxAndSendsNothing) {
    sim.setWord(6, 9900);
    Window w = openWindow();
    enter_text(w.get(), "Txt_EingangMax", "99.5");
    boxes.answer(PromptAnswer::Cancel);
    click(w.get(), "But_EingangMax");
    EXPECT_EQ(text(w, "Txt_EingangMax"), QString());
    EXPECT_EQ(sim.commands(), (QStringList{logged("T0", 6), logged("T2", 0)}));
    EXPECT_EQ(sim.word(7), 10000);
}

// A tare turns the reading into a share of the span: (3890 - 234) / (3890 - 234) is 100.00 %. A4
// and T9 fetch the reading, then the gap check and the write run as for a typed value.
TEST_F(LoadCellRange, TaringTakesThePresentLoad) {
    Window w = openWindow();
    reading = 3890;
    click(w.get(), "But_Tara20mA");
    EXPECT_EQ(text(w, "Txt_EingangMax"), QStringLiteral("100.00"));
    EXPECT_EQ(sim.commands(),
              (QStringList{logged("A4", 0), logged("T9", 0), logged("T0", 6), logged("T2", 0)} +
               pointWritten(7, 10000)));

    // Below the captured minimum: a negative point, written as it is.
    sim.clearLog();
    // (51 - 234) / 3656 is -5.0055 %, rounded to -5.01. The lower limit of 0 for typed values does
    // not apply to a tare.
    reading = 51;
    click(w.get(), "But_Tara4mA");
    EXPECT_EQ(text(w, "Txt_EingangMin"), QStringLiteral("-5.01"));
    EXPECT_EQ(sim.word(6), -501);
}

// A point is a signed 16-bit word, so 32767, or 327.67 %, is the highest. A reading of 4000 on a
// span of 10 would need 4000000.
TEST_F(LoadCellRange, ATaredPointBeyondTheWordIsRefused) {
    sim.setWord(1, 0);
    sim.setWord(2, 10);
    Window w = openWindow();
    reading = 4000; // 40000 %
    boxes.answer(PromptAnswer::Ok);
    click(w.get(), "But_Tara20mA");
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].icon, PromptIcon::Critical);
    EXPECT_TRUE(boxes.shown()[0].text.contains(QStringLiteral("327.67%")));
    EXPECT_EQ(sim.writes().size(), 0);
    EXPECT_FALSE(sim.commands().contains(logged("A5", 0)));
}

// Equal minimum and maximum make the span zero, and the percentage would be a division by zero.
// The click then changes nothing and shows no message.
TEST_F(LoadCellRange, ATareWithoutASpanDoesNothing) {
    sim.setWord(1, 500);
    sim.setWord(2, 500);
    Window w = openWindow();
    const QString before = text(w, "Txt_EingangMax");
    click(w.get(), "But_Tara20mA");
    EXPECT_EQ(text(w, "Txt_EingangMax"), before);
    EXPECT_TRUE(sim.writes().isEmpty());
    EXPECT_TRUE(boxes.shown().isEmpty());
}

// The unlock goes out before the range check, so a refused count leaves exactly that one command,
// and the box returns to the 4 loaded from the module.
TEST_F(LoadCellRange, IntegrationCountIsCheckedAfterTheUnlock) {
    Window w = openWindow();
    for (const char* wrong : {"0", "40000"}) {
        sim.clearLog();
        enter_text(w.get(), "Txt_AnzZyklen", wrong);
        boxes.answer(PromptAnswer::Ok);
        click(w.get(), "But_VIntegrationSchreiben");
        EXPECT_EQ(text(w, "Txt_AnzZyklen"), QStringLiteral("4")) << wrong;
        EXPECT_EQ(boxes.shown().last().text,
                  QStringLiteral("Es sind nur Werte zwischen 1 und 32767 möglich!"));
        EXPECT_EQ(boxes.shown().last().title, QStringLiteral("Falscheingabe"));
        EXPECT_EQ(sim.commands(), QStringList{logged_unlock()}) << wrong;
    }
    // A valid count is written to word 8 and read back. Unlike a point it is not followed by A5.
    sim.clearLog();
    enter_text(w.get(), "Txt_AnzZyklen", "8");
    click(w.get(), "But_VIntegrationSchreiben");
    EXPECT_EQ(sim.commands(), (QStringList{logged_unlock(), logged("T0", 8), logged("T1", 8),
                                           logged("T0", 8), logged("T2", 0)}));
    EXPECT_EQ(sim.word(8), 8);
    EXPECT_EQ(text(w, "Txt_AnzZyklen"), QStringLiteral("8"));
}

TEST_F(LoadCellRange, ExitButtonEndsTheSessionTheMenuDoesNot) {
    Window w = openWindow();
    click(w.get(), "But_beenden");
    EXPECT_EQ(sim.commands(), QStringList{logged("T7", 0)});
    EXPECT_FALSE(w->isVisible());
    EXPECT_FALSE(shared().link.g_two_wire_mode);

    // Closing the first window switched two-wire mode off, so it has to be set again for the
    // second.
    useTwoWire();
    Window again = openWindow();
    find_action(again.get(), QStringLiteral("Mnu_beenden"))->trigger();
    EXPECT_TRUE(sim.commands().isEmpty());
    EXPECT_FALSE(again->isVisible());
    EXPECT_FALSE(shared().link.g_two_wire_mode);
}

TEST_F(LoadCellRange, ShowsItsLoadingOnTheMainWindowAndFollowsTheLanguage) {
    shared().options.g_language = 2;
    Frm_5653 main(nullptr);
    activate(&main);
    EXPECT_EQ(main.windowTitle(), QStringLiteral("V5653 Load Cell"));
    auto* progress = find_child<QProgressBar>(&main, "PGB_Load");
    EXPECT_FALSE(progress->isVisible());
    // Built directly on the main window as its parent, whose progress bar the load drives. Loading
    // is over when the constructor returns, so the final state can be checked at once.
    Frm_5653Linear w(&main);
    EXPECT_EQ(progress->value(), 100);
    EXPECT_FALSE(progress->isVisible()) << "hidden once loaded";
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Programming of a linear measuring range"));
    EXPECT_EQ(find_child<QPushButton>(&w, "But_Tara4mA")->text(), QStringLiteral("Tare 4mA"));

    // Changed after loading, which is enough because the gap check reads word 6 anew: 10000 - 9950
    // is 50, below the required 100.
    sim.setWord(6, 9950);
    enter_text(&w, "Txt_EingangMax", "100");
    boxes.answer(PromptAnswer::Ok);
    click(&w, "But_EingangMax");
    EXPECT_EQ(boxes.shown().last().title,
              QStringLiteral("Error: Difference between 4mA min. and 20mA max. too small"));
    EXPECT_TRUE(boxes.shown().last().text.startsWith(QStringLiteral("Die difference between")));
}

TEST_F(LoadCellRange, APortThatCannotBeOpenedIsToldAndNothingIsRead) {
    // The port has to be missing before the window opens, as the load is what tries to open it.
    port.setPortAvailable(1, false);
    boxes.answer(PromptAnswer::Ok);
    Window w = open<Frm_5653Linear>();
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text,
              QStringLiteral("Fehler beim Versuch auf den Serial Port zuzugreiffen!"));
    EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("Fehler Serial Port"));
    EXPECT_TRUE(sim.commands().isEmpty());
}

} // namespace
