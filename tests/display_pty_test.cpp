/*
 * Drives the display windows from the instrument menu over a serial line to a simulated
 * instrument. Each test seeds the words, registers callbacks for the windows it expects and then
 * triggers a menu item. The callbacks run nested: the main window's callback notes the status and
 * opens the range window, whose callback reads or programs the range. Results are copied into
 * local strings and checked after the menu call returns, together with the log of frames that
 * crossed the line.
 */
#include "app/frm_haupt.h"
#include "common/shared.h"
#include "support/pty_link_fixture.h"
#include "support/test_codes.h"
#include "support/widgets.h"
#include "support/word_log.h"

#include <QAction>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

namespace {

// The display family end to end: the production serial port on a terminal
// device, a simulated V6281 or V5281 behind the pty master, and the windows as
// the instrument menu opens them.
class DisplayPty : public PtyLinkFixture {
protected:
    // The base fixture comes first, because the steps after it use what it sets up.
    void SetUp() override {
        PtyLinkFixture::SetUp();
        TestCodes::store(*store);
        connect_line(1);
        link().timing().reply_ms = 100;
        use_production_windows();
    }
};

TEST_F(DisplayPty, TheMenuItemOpensTheMainWindowWhichIdentifiesTheInstrument) {
    const struct {
        const char* item;
        const char* main;
        const char* range;
        qint32 identity;
        QStringList firstReads; // after the menu's unlock
    } cases[] = {
        {"Mnu_GerätetypV6281", "Frm_6281", "Frm_6281Linear", 0x6573, {"r0", "r0"}},
        {"Mnu_GerätetypV5281", "Frm_5281", "Frm_5281Linear", 0x5376, {"r0", "r1"}},
    };
    for (const auto& c : cases) {
        sim.clearLog();
        // host.opened() spans both rounds, so the earlier count marks where this one starts.
        const qsizetype before = host.opened().size();
        sim.setWord(0, c.identity);
        sim.setWord(1, 0x0022); // current, two decimals
        sim.setWord(24, 0x210);
        // Words 62 and 94 are the first and last input points, 95 and 127 the first and last
        // display points. An input of 10000 is the full 20 mA, so 2000 gives 4.00mA; a display
        // value of 2000 with two decimals gives 20.00.
        sim.setLongWord(62, 2000);
        sim.setLongWord(94, 10000);
        sim.setLongWord(95, 0);
        sim.setLongWord(127, 2000);
        shared().instrument.g_device_identified = false;

        QString status;
        QString range;
        // Must be registered before the menu item is triggered. Opening the range window from here
        // leads straight into the next callback.
        host.onShow(QString::fromUtf8(c.main), [&](QDialog* w) {
            status = find_child<QLineEdit>(w, "Txt_Schirm")->text();
            trigger(w, "Mnu_Linear");
        });
        host.onShow(QString::fromUtf8(c.range), [&](QDialog* w) {
            range = find_child<QLineEdit>(w, "Txt_Bereichsanzeige")->text();
        });

        Frm_Haupt main;
        trigger(&main, QString::fromUtf8(c.item));

        EXPECT_EQ(host.opened().mid(before), (QStringList{c.main, c.range}));
        EXPECT_EQ(status, QStringLiteral("Kommunikation läuft, Gerät identifiziert")) << c.main;
        EXPECT_TRUE(shared().instrument.g_device_identified) << c.main;
        EXPECT_EQ(range, QStringLiteral("4.00mA bis 20.00mA entspricht 0.00 bis 20.00")) << c.main;
        const QStringList log = word_log(sim.frames());
        ASSERT_GE(log.size(), 5);
        EXPECT_TRUE(log.at(0).startsWith(QStringLiteral("T8 "))) << "the menu's unlock";
        // Entry 0 is the unlock, so the identifying reads start at 1: the V6281 window reads word
        // 0 twice, the V5281 window word 0 and then word 1.
        EXPECT_EQ(log.mid(1, 2), c.firstReads) << c.main;
        for (const SimFrame& f : sim.frames())
            EXPECT_TRUE(f.valid);
    }
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(DisplayPty, AV5173OpensItsRangeWindowAndProgramsIt) {
    sim.setWord(19, 5173);  // the model number as a plain decimal
    sim.setWord(1, 0x0021); // current, one decimal
    sim.setWord(22, 0x106);
    sim.setWord(20, 8);
    sim.setWord(62, 2000);
    sim.setWord(94, 10000);
    sim.setWord(95, 0);
    sim.setWord(127, 2000);
    // The V5173 takes its flags word through "T4" with the value.
    sim.onCommand(QStringLiteral("T4"), [this](const SimFrame& f) {
        sim.setWord(1, f.value);
        return std::optional<SimReply>(SimReply::ack());
    });

    QString status;
    QString range;
    QString programmed;
    host.onShow(QStringLiteral("Frm_5173"), [&](QDialog* w) {
        status = find_child<QLineEdit>(w, "Txt_Schirm")->text();
        trigger(w, "Mnu_Linear");
    });
    host.onShow(QStringLiteral("Frm_5173Linear"), [&](QDialog* w) {
        range = find_child<QLineEdit>(w, "Txt_Bereichsanzeige")->text();
        enter_text(w, "Txt_WertOA", "1500");
        // From here the log holds the programming, not the reads that filled the window.
        sim.clearLog();
        click(w, "But_Programmieren");
        // Programming has finished when click() returns, so the field already shows the outcome.
        programmed = find_child<QLineEdit>(w, "Txt_Bereichsanzeige")->text();
    });

    Frm_Haupt main;
    trigger(&main, "Mnu_GerätetypV5173");

    EXPECT_EQ(host.opened(), (QStringList{"Frm_5173", "Frm_5173Linear"}));
    EXPECT_EQ(status, QStringLiteral("Kommunikation läuft, Gerät identifiziert"));
    EXPECT_EQ(range, QStringLiteral("4.00mA bis 20.00mA entspricht 0.0 bis 200.0"));
    EXPECT_EQ(programmed, QStringLiteral("Uebertragung abgeschlossen!"));
    const QStringList log = word_log(sim.frames(), true);
    ASSERT_GE(log.size(), 4);
    // The flags are read, written back unchanged (33 is 0x21) and read once more.
    EXPECT_EQ(log.mid(1, 3), (QStringList{"r1", "T4 33", "r1"}));
    EXPECT_EQ(log.last(), QStringLiteral("T7 0"));
    // The typed display end arrives as it is in the last output word.
    EXPECT_EQ(sim.word(127), 1500);
    for (const SimFrame& f : sim.frames())
        EXPECT_TRUE(f.valid);
    EXPECT_TRUE(boxes.shown().isEmpty());
}

} // namespace
