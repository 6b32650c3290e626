/*
 * Tests the window whose two scroll bars trim the input amplifier of the V5362, the gain in word
 * 16 and the zero in word 17. A bar holds the stored count and its label the same count with the
 * sign turned, so 25 reads as -25. A move by the user is written at once, while bars set by the
 * window itself must write nothing. The tests move the bars by key and compare sim's log with the
 * frames that change builds.
 */
#include "common/shared.h"
#include "common/texts.h"
#include "instruments/limitswitch/frm_5362feinabgleich.h"
#include "support/calibration_fixture.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

namespace {

class FineTrim5362 : public CalibrationWindowTest {
protected:
    void SetUp() override {
        CalibrationWindowTest::SetUp();
        assign_shared_texts(1);
        sim.setWord(16, 25);
        sim.setWord(17, 0);
    }
    static QScrollBar* bar(QWidget* w, const char* name) {
        return find_child<QScrollBar>(w, QString::fromUtf8(name));
    }
    static QString label(QWidget* w, const char* name) {
        return find_child<QLabel>(w, QString::fromUtf8(name))->text();
    }
    // One change as the window sends it.
    static QStringList change(int word, qint32 value) {
        // A trim is written without a read before the unlock: change(16, 24) is the unlock, T0 16,
        // T1 24 and T7 0.
        return {unlock(), logged("T0", word), logged("T1", value), logged("T7", 0)};
    }
};

TEST_F(FineTrim5362, OpeningShowsTheTrimsNegatedAndWritesNothing) {
    auto w = open<Frm_5362Feinabgleich>();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Feinabgleich Eingangsverstärker"));
    QStringList expected = reads({16, 17});
    // The load ends with T7 0 although nothing was unlocked before it, so this frame belongs to a
    // plain opening too.
    expected << logged("T7", 0);
    EXPECT_EQ(sim.commands(), expected);
    EXPECT_EQ(bar(w.get(), "Scr_Gain")->value(), 25);
    EXPECT_EQ(label(w.get(), "Lbl_Gain"), QStringLiteral("-25"));
    EXPECT_EQ(bar(w.get(), "Scr_Null")->value(), 0);
    EXPECT_EQ(label(w.get(), "Lbl_Zero"), QStringLiteral("0"));
    EXPECT_EQ(bar(w.get(), "Scr_Gain")->minimum(), -500);
    EXPECT_EQ(bar(w.get(), "Scr_Gain")->maximum(), 500);
    EXPECT_EQ(bar(w.get(), "Scr_Null")->orientation(), Qt::Vertical);
    EXPECT_EQ(label(w.get(), "Lbl_min"), QStringLiteral("Min.   (0%)"));
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(FineTrim5362, EachMoveWritesItsWordInAChangeOfItsOwn) {
    auto w = opened<Frm_5362Feinabgleich>();
    QScrollBar* gain = bar(w.get(), "Scr_Gain");
    gain->setFocus();
    // Up lowers the value of a vertical bar, so 25 goes to 24 and then 23 while the label rises
    // from -25 to -23. The two presses must not be merged into one change.
    QTest::keyClick(gain, Qt::Key_Up);
    QTest::keyClick(gain, Qt::Key_Up);
    QStringList expected = change(16, 24);
    expected << change(16, 23);
    EXPECT_EQ(sim.commands(), expected);
    EXPECT_EQ(sim.word(16), 23);
    EXPECT_EQ(label(w.get(), "Lbl_Gain"), QStringLiteral("-23"));
    EXPECT_TRUE(gain->isEnabled());

    // A large step moves the zero by 10.
    sim.clearLog();
    QScrollBar* zero = bar(w.get(), "Scr_Null");
    zero->setFocus();
    QTest::keyClick(zero, Qt::Key_PageDown);
    EXPECT_EQ(sim.commands(), change(17, 10));
    EXPECT_EQ(label(w.get(), "Lbl_Zero"), QStringLiteral("-10"));
}

TEST_F(FineTrim5362, TrimsBeyondTheBarOrErasedOpenWithoutAWrite) {
    // The label keeps the stored count while the bar stops at its end: 1000 gives a bar at 500 and
    // the label -1000. The clipped value must not be written back, or merely opening the window
    // would alter the trim.
    const struct {
        qint32 stored;
        int bar;
        const char* label;
    } cases[] = {{1000, 500, "-1000"}, {-1, -1, "1"}, {-700, -500, "700"}};
    for (const auto& c : cases) {
        sim.setWord(16, c.stored);
        sim.setWord(17, c.stored);
        auto w = open<Frm_5362Feinabgleich>();
        EXPECT_EQ(bar(w.get(), "Scr_Gain")->value(), c.bar) << c.stored;
        EXPECT_EQ(bar(w.get(), "Scr_Null")->value(), c.bar) << c.stored;
        EXPECT_EQ(label(w.get(), "Lbl_Gain"), QString::fromUtf8(c.label));
        EXPECT_EQ(label(w.get(), "Lbl_Zero"), QString::fromUtf8(c.label));
        EXPECT_TRUE(sim.writes().isEmpty());
        sim.clearLog();
    }
}

TEST_F(FineTrim5362, TheStandardButtonSetsBothTrimsToZero) {
    sim.setWord(17, -40);
    auto w = opened<Frm_5362Feinabgleich>();
    click(w.get(), "But_Standart");
    // Both words share one unlock and one T7 0 here, unlike bar moves, which get a change each.
    EXPECT_EQ(sim.commands(), QStringList({unlock(), logged("T0", 16), logged("T1", 0),
                                           logged("T0", 17), logged("T1", 0), logged("T7", 0)}));
    EXPECT_EQ(bar(w.get(), "Scr_Gain")->value(), 0);
    EXPECT_EQ(bar(w.get(), "Scr_Null")->value(), 0);
    EXPECT_EQ(label(w.get(), "Lbl_Gain"), QStringLiteral("0"));
    EXPECT_EQ(label(w.get(), "Lbl_Zero"), QStringLiteral("0"));
    // Setting the bars from the window wrote nothing more.
    EXPECT_EQ(sim.writes().size(), 2);
}

TEST_F(FineTrim5362, AFailedWriteReturnsTheBarToWhatTheInstrumentTook) {
    auto w = opened<Frm_5362Feinabgleich>();
    shortTimeouts();
    // Down first takes the bar to 26. As no T1 is answered, bar and label must return to 25 and
    // -25, and that return must not start a write of its own. The bar is enabled again for another
    // try.
    sim.onCommand(QStringLiteral("T1"), [](const SimFrame&) { return SimReply::none(); });
    boxes.answer(PromptAnswer::Cancel); // the link's offer of demo mode
    boxes.answer(PromptAnswer::Ok);     // the error
    QScrollBar* gain = bar(w.get(), "Scr_Gain");
    gain->setFocus();
    QTest::keyClick(gain, Qt::Key_Down);
    EXPECT_EQ(boxes.shown().last().title, QStringLiteral("Fehler Kommunikation"));
    EXPECT_EQ(gain->value(), 25);
    EXPECT_EQ(label(w.get(), "Lbl_Gain"), QStringLiteral("-25"));
    EXPECT_TRUE(gain->isEnabled());
    EXPECT_TRUE(sim.writes().isEmpty());
}

TEST_F(FineTrim5362, BeendenEndsTheChangeTheFrameSendsNothing) {
    auto w = opened<Frm_5362Feinabgleich>();
    click(w.get(), "But_Beenden");
    EXPECT_EQ(sim.commands(), QStringList({logged("T7", 0)}));
    EXPECT_FALSE(w->isVisible());
    // The second window starts with an empty log, so the T7 0 of the button cannot be mistaken for
    // a frame sent by close().
    auto other = opened<Frm_5362Feinabgleich>();
    other->close();
    EXPECT_TRUE(sim.frames().isEmpty());
}

TEST_F(FineTrim5362, DemoModeOpensOnTheDemoTrims) {
    // The demo gain is 1000, beyond the end of the bar, so it is clipped like a stored trim. Only
    // g_language is switched here, and the window's title and button text follow it.
    shared().link.g_demo_mode = true;
    shared().options.g_language = 2;
    auto w = open<Frm_5362Feinabgleich>();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Demo mode – Input amplifier fine adjustment"));
    EXPECT_EQ(find_child<QPushButton>(w.get(), "But_Standart")->text(),
              QStringLiteral("&Standart values"));
    EXPECT_EQ(bar(w.get(), "Scr_Gain")->value(), 500);
    EXPECT_EQ(label(w.get(), "Lbl_Gain"), QStringLiteral("-1000"));
    EXPECT_EQ(label(w.get(), "Lbl_Zero"), QStringLiteral("0"));
    EXPECT_TRUE(sim.frames().isEmpty());
}

} // namespace
