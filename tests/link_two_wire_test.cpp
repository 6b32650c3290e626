/*
 * Runs the link in two-wire mode, where each character goes out by itself and comes back as an
 * echo that must be skipped before the reply is read. The fixture switches the mode on and records
 * every write of the port, so the tests can count characters as well as look at the outcome, the
 * attempt number and the time taken.
 */
#include "link/link.h"

#include "common/shared.h"
#include "link/ascii_frame.h"
#include "support/link_fixture.h"

#include <QElapsedTimer>

namespace {

class TwoWireTest : public LinkTest {
protected:
    void SetUp() override {
        LinkTest::SetUp();
        useTwoWire();
        QObject::connect(&port, &SimSerialPort::wrote,
                         [this](const QByteArray& bytes) { writes << bytes; });
    }
    // One entry for each wrote signal: the length counts the writes, an entry's size the
    // characters sent at once.
    QList<QByteArray> writes;
};

TEST_F(TwoWireTest, SendsOneCharacterAtATimeAndSkipsItsEcho) {
    QElapsedTimer clock;
    clock.start();
    EXPECT_TRUE(link().write_word(5, 0x1234));
    const qint64 elapsed = clock.elapsed();

    const QByteArray frames =
        build_command_frame("T0", 5, false) + build_command_frame("T1", 0x1234, false);
    EXPECT_EQ(port.written(), frames);
    // Asserted before the loop: as many writes as characters, 22 for the two frames of 11.
    ASSERT_EQ(writes.size(), frames.size());
    for (const QByteArray& w : writes)
        EXPECT_EQ(w.size(), 1);
    // start pause and a pause after each of the 11 characters, for both frames
    const LinkTiming& t = link().timing();
    EXPECT_GE(elapsed, 2 * (t.two_wire_start_pause_ms + 11 * t.two_wire_char_pause_ms));

    // the echo (which starts with ":" too) was not taken for the reply
    EXPECT_EQ(ls().g_attempt, 1);
    EXPECT_EQ(ls().g_last_error_text, QString());
    EXPECT_EQ(sim.word(5), 0x1234);
}

TEST_F(TwoWireTest, ReadsAWord) {
    sim.setWord(8, -12);
    EXPECT_TRUE(link().read_word(8, 0));
    EXPECT_EQ(ls().g_reply_value, -12);
    EXPECT_EQ(ls().g_attempt, 1);
    EXPECT_EQ(sim.commands(), QStringList({"T0 0008", "T2 0000"}));
}

TEST_F(TwoWireTest, ReceivePhasesUseTheTwoWireInterval) {
    // Three phases of 5 ms would end after 15 ms, so a link using this interval would miss the
    // reply and need a second attempt.
    link().timing().reply_ms = 5;
    link().timing().two_wire_reply_ms = 150;
    sim.setReplyDelay(40); // beyond three 5 ms phases, within one 150 ms phase
    EXPECT_TRUE(link().send_command(QStringLiteral("T7"), 0, 0));
    EXPECT_EQ(ls().g_attempt, 1);
    EXPECT_EQ(ls().g_last_error_text, QString());
}

TEST_F(TwoWireTest, MissingEchoOnlyCostsTheEchoTime) {
    port.setLoopbackEcho(false);
    // an answer that came during the echo read would be discarded with it
    sim.setReplyDelay(link().timing().echo_ms + 60);
    QElapsedTimer clock;
    clock.start();
    EXPECT_TRUE(link().send_command(QStringLiteral("T8"), 0x55AA, 0));
    EXPECT_GE(clock.elapsed(), link().timing().echo_ms);
    // Looks at the first frame only, so the test holds however many attempts were needed.
    EXPECT_EQ(sim.commands().first(), QStringLiteral("T8 55AA"));
}

TEST_F(TwoWireTest, RetriesAfterALostReply) {
    sim.injectFault(SimInstrument::Fault::NoAnswer, 1);
    EXPECT_TRUE(link().send_command(QStringLiteral("T1"), 3, 0));
    EXPECT_EQ(ls().g_attempt, 2);
    // The text of the failed first attempt stays although the second one succeeds.
    EXPECT_EQ(ls().g_last_error_text, QStringLiteral("Fehler Timeout Kommunikation"));
    // The whole frame of 11 characters is sent twice.
    EXPECT_EQ(writes.size(), 22);
}

} // namespace
