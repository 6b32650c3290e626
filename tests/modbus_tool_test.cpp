/*
 * Tests the Modbus helper window on a simulated port: loading it, sending a typed command,
 * fetching an answer and sending two fixed frames continuously. Continuous sending runs inside the
 * click on the start button, so whatever ends it must be scheduled beforehand and fire while the
 * loop handles events. Stop, closing the window and losing the port each have to end that loop.
 * What was sent is seen in two ways: the port's collected bytes, and the wrote signal where the
 * single writes matter.
 */
#include "common/shared.h"
#include "instruments/display/frm_5376modbus.h"
#include "support/window_fixture.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// One full round of continuous sending: kFrame1, then kFrame2, each ended by CR LF. Tests compare
// against it and use its length to count rounds.
const QByteArray kRound = QByteArrayLiteral(":0A030A006500660100000100100C\r\n"
                                            ":0B030C006500660100000100101234C3\r\n");

// The tool talks to the port itself; no instrument of the ASCII protocol
// listens behind it.
class ModbusTool : public WindowTest {
protected:
    using Window = std::unique_ptr<Frm_5376Modbus>;

    void SetUp() override {
        WindowTest::SetUp();
        // Has to come after the base SetUp(), since it removes the receivers connected up to then.
        // Receivers that a test connects later are not affected.
        QObject::disconnect(&port, &SimSerialPort::wrote, nullptr, nullptr);
    }

    Window openTool() {
        Window w = open<Frm_5376Modbus>();
        // Drops anything written while the window loaded, so written() holds the test's own
        // traffic. The list of opens is kept for the tests of loading.
        port.clearWritten();
        return w;
    }
    // Starts continuous sending; `during` runs once the loop has started and
    // must end it (the click returns only then).
    void runContinuous(Frm_5376Modbus* w, std::function<void()> during) {
        // Queued before the click, because the click blocks until the loop is over. The timer can
        // fire only because the loop handles events between its rounds.
        QTimer::singleShot(0, w, [w, during] {
            EXPECT_TRUE(w->sending());
            during();
        });
        click(w, "But_SendenStart");
        EXPECT_FALSE(w->sending());
    }
    static void stopAfter(Frm_5376Modbus* w, int ms) {
        // The window is the timer's context object, so a stop still pending when the window is
        // destroyed is dropped.
        QTimer::singleShot(ms, w, [w] { click(w, "But_SendenStop"); });
    }
};

TEST_F(ModbusTool, LoadReopensAt9600) {
    port.setPortAvailable(2, true);
    shared().options.g_comm_port = 2;
    // The port starts at another speed, so the 9600 seen below must come from loading the window.
    ASSERT_TRUE(port.setSettings(QStringLiteral("19200,N,8,1")));
    Window w = openTool();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("V5376 Modbus Protokoll Hilfsprogramm"));
    ASSERT_FALSE(port.opens().isEmpty());
    EXPECT_EQ(port.opens().last(), (QPair<int, QString>{2, QStringLiteral("9600,N,8,1")}));
    EXPECT_EQ(find_child<QLineEdit>(w.get(), "Txt_Befehl")->text(),
              QStringLiteral("01030064000692"));
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(ModbusTool, BefehlSendenWritesTheTextAsTypedInOneWrite) {
    const struct {
        QString typed;
        QByteArray sent;
    } cases[] = {
        {QStringLiteral("01030064000692"), ":01030064000692\r\n"}, // the design text
        {QString(), ":\r\n"},
        {QStringLiteral("01 03 ab"), ":01 03 ab\r\n"}, // no case change, no checksum
    };
    Window w = openTool();
    QList<QByteArray> writes;
    // Each write becomes one list entry. Comparing with a one-element list shows that colon, text
    // and CR LF leave together and not as separate writes.
    QObject::connect(&port, &SimSerialPort::wrote, [&](const QByteArray& b) { writes << b; });
    for (const auto& c : cases) {
        writes.clear();
        // The first row types nothing: it sends the text the window came up with.
        if (c.typed != QStringLiteral("01030064000692"))
            enter_text(w.get(), "Txt_Befehl", c.typed);
        click(w.get(), "But_uebertragen");
        EXPECT_EQ(writes, QList<QByteArray>{c.sent}) << c.sent.toStdString();
    }

    // Characters go out as Latin-1 bytes.
    auto* field = find_child<QLineEdit>(w.get(), "Txt_Befehl");
    // The two special characters are sent as key events that carry their text. Each must leave as
    // a single byte, E4 and B0; in UTF-8 each would take two.
    type_into(field, QStringLiteral("A"));
    QTest::sendKeyEvent(QTest::Click, field, Qt::Key_Adiaeresis, QStringLiteral("ä"),
                        Qt::NoModifier);
    QTest::sendKeyEvent(QTest::Click, field, Qt::Key_degree, QStringLiteral("°"), Qt::NoModifier);
    writes.clear();
    click(w.get(), "But_uebertragen");
    EXPECT_EQ(writes, QList<QByteArray>{QByteArray(":A\xE4\xB0\r\n")});
}

TEST_F(ModbusTool, AntwortAbhohlenShowsWhatWaitedThenNothing) {
    Window w = openTool();
    auto* answer = find_child<QLineEdit>(w.get(), "Txt_Antwort");
    // The answer arrives in two pieces and is fetched as one text. Byte E4 is shown as ä, and the
    // CR LF stays in the field.
    port.deliver(QByteArray(":01030C0065\xE4"));
    port.deliver(QByteArray("00660100000100EE\r\n"));
    click(w.get(), "But_Antworthohlen");
    EXPECT_EQ(answer->text(), QStringLiteral(":01030C0065ä00660100000100EE\r\n"));
    // Nothing waits any more, so the second fetch empties the field instead of leaving the old
    // answer there.
    click(w.get(), "But_Antworthohlen");
    EXPECT_EQ(answer->text(), QString());
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(ModbusTool, ContinuousSendingRefillsOnlyBelowTenWaitingBytes) {
    Window w = openTool();
    // Exactly 10 is the first value that holds sending back; the 9 further down is the last that
    // lets a round go.
    port.setBytesToWrite(10);
    runContinuous(w.get(), [&] { stopAfter(w.get(), 60); });
    EXPECT_TRUE(port.written().isEmpty()) << "10 bytes still wait";

    // With 9 waiting one round goes; the line is busy after it.
    port.setBytesToWrite(9);
    QList<QByteArray> writes;
    const auto busyLine = QObject::connect(&port, &SimSerialPort::wrote, [&](const QByteArray& b) {
        writes << b;
        // The line already counts as busy after the first frame, yet the second still follows: the
        // level is checked once per round, not before each frame. The 100 then blocks any further
        // round.
        port.setBytesToWrite(100);
    });
    runContinuous(w.get(), [&] { stopAfter(w.get(), 60); });
    QObject::disconnect(busyLine);
    EXPECT_EQ(writes, (QList<QByteArray>{Frm_5376Modbus::kFrame1 + "\r\n",
                                         Frm_5376Modbus::kFrame2 + "\r\n"}));
    // The run with 10 waiting bytes wrote nothing, so the port holds this single round in total.
    EXPECT_EQ(port.written(), kRound);
}

TEST_F(ModbusTool, StopEndsTheLoopAfterItsRoundAndASecondStartDoesNothing) {
    Window w = openTool();
    int rounds = 0;
    QObject::connect(&port, &SimSerialPort::wrote, [&](const QByteArray& b) {
        // Counts the second frame of a round, so a round counts once it is complete.
        if (b.startsWith(":0B"))
            ++rounds;
    });
    QElapsedTimer clock;
    runContinuous(w.get(), [&] {
        clock.start();
        stopAfter(w.get(), 200);
        // A second start while the loop runs returns at once.
        click(w.get(), "But_SendenStart");
        // The stop comes after 200 ms. A second click that entered a loop of its own would still
        // be held up then, so returning within 50 ms shows that it did not.
        EXPECT_LT(clock.elapsed(), 50);
        EXPECT_TRUE(w->sending());
    });
    const qint64 ran = clock.elapsed();
    // Half a round would make the byte count differ from the counted rounds, so this shows that a
    // stop never cuts between the two frames.
    EXPECT_EQ(port.written().size(), rounds * kRound.size()) << "whole rounds only";
    EXPECT_GE(rounds, 1);
    // The loop waits between its looks at the line: a spinning loop would
    // write thousands of rounds meanwhile.
    EXPECT_LE(rounds, ran / Frm_5376Modbus::kIdleMs + 5) << rounds << " rounds in " << ran << " ms";
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(ModbusTool, ClosingTheWindowEndsContinuousSending) {
    Window w = openTool();
    QElapsedTimer clock;
    runContinuous(w.get(), [&] {
        clock.start();
        // Capturing the window pointer by reference is fine here, because runContinuous() returns
        // only after the loop has ended.
        QTimer::singleShot(30, w.get(), [&] { w->close(); });
        // Should the loop outlive the window, a vanishing port ends the test.
        QTimer::singleShot(1000, w.get(), [&] { port.close(); });
    });
    // 500 ms lies between the close at 30 ms and the fallback at 1000 ms, so a shorter run means
    // that closing ended the loop.
    EXPECT_LT(clock.elapsed(), 500) << "the loop ended with the window";
    EXPECT_FALSE(w->isVisible());
    // The fallback did not fire, and closing the tool leaves the port open for the rest of the
    // program.
    EXPECT_TRUE(port.isOpen());
    port.clearWritten();
    // Waiting handles events, so a send still scheduled by the closed window would show up in
    // written().
    QTest::qWait(30);
    EXPECT_TRUE(port.written().isEmpty()) << "nothing is sent after the window closed";
}

TEST_F(ModbusTool, APortThatGoesAwayEndsContinuousSending) {
    Window w = openTool();
    QElapsedTimer clock;
    runContinuous(w.get(), [&] {
        clock.start();
        QTimer::singleShot(30, w.get(), [&] { port.close(); });
        // Fallback only: if losing the port did not end the loop, this stop would, and the 500 ms
        // check would then fail.
        stopAfter(w.get(), 1000);
    });
    EXPECT_LT(clock.elapsed(), 500) << "the loop ended with the port";
    EXPECT_TRUE(w->isVisible());
}

TEST_F(ModbusTool, WithoutAPortNothingCanBeSent) {
    // Has to be set before the window opens, since loading decides whether to reopen the port and
    // which buttons to enable.
    shared().link.g_no_port = true;
    const auto opensBefore = port.opens();
    Window w = openTool();
    EXPECT_EQ(port.opens(), opensBefore) << "the port is left alone";
    EXPECT_FALSE(find_child<QPushButton>(w.get(), "But_uebertragen")->isEnabled());
    EXPECT_FALSE(find_child<QPushButton>(w.get(), "But_SendenStart")->isEnabled());
    EXPECT_TRUE(find_child<QPushButton>(w.get(), "But_SendenStop")->isEnabled());
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(ModbusTool, AFailedReopenSaysSoAndNothingCanBeSent) {
    // Loading reopens the port, so it must be unavailable and the error box answered before
    // openTool().
    port.setPortAvailable(1, false);
    boxes.answer(PromptAnswer::Ok);
    Window w = openTool();
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("Serialport nicht mehr verfügbar!"));
    EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("Kommunikationsfehler"));
    EXPECT_EQ(boxes.shown()[0].icon, PromptIcon::Critical);
    EXPECT_FALSE(find_child<QPushButton>(w.get(), "But_uebertragen")->isEnabled());
    EXPECT_FALSE(find_child<QPushButton>(w.get(), "But_SendenStart")->isEnabled());
    // Fetching after the failed reopen leaves the answer field empty.
    click(w.get(), "But_Antworthohlen");
    EXPECT_EQ(find_child<QLineEdit>(w.get(), "Txt_Antwort")->text(), QString());
    EXPECT_TRUE(port.written().isEmpty());
}

} // namespace
