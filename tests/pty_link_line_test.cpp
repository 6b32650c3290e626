#include "common/shared.h"
#include "link/link.h"
#include "support/pty_link_fixture.h"

#include <QThread>

namespace {

// Four-wire transactions over a real terminal device paced at the
// instruments' 9600 baud, on lines that behave unlike a plain four-wire line
// while every reply is on time: each transaction must take its reply at its
// first attempt.
class OddLine : public PtyLinkFixture {
protected:
    static constexpr int kReplyMs = 100;

    void start(PtyPeer::Options options) {
        options.baud = PtyPeer::kInstrumentBaud;
        connect_line(5, options);
        link().timing().reply_ms = kReplyMs;
        shared().link.g_two_wire_mode = false;
        sim.setWord(0, 0x2BC);
        repeatsBefore = link().repeats();
    }

    // A read of word 0 (the EEPROM tool's first request) and a write, each
    // transaction on the line once.
    void expect_first_attempts() {
        shared().link.g_reply_value = -1;
        ASSERT_TRUE(link().read_word(0, 0));
        EXPECT_EQ(shared().link.g_reply_value, 0x2BC);
        ASSERT_TRUE(link().write_word(5, 0x1234));
        EXPECT_EQ(sim.word(5), 0x1234);
        EXPECT_EQ(sim.commands(), QStringList({"T0 0000", "T2 0000", "T0 0005", "T1 1234"}));
        EXPECT_EQ(link().repeats(), repeatsBefore) << "a frame was sent again";
        EXPECT_EQ(shared().link.g_attempt, 1);
        EXPECT_EQ(shared().link.g_last_error_text, QString());
        EXPECT_TRUE(boxes.shown().isEmpty());
    }

    int repeatsBefore = 0;
};

// A two-wire line (an RS485 adapter that echoes) left in four-wire mode: the
// request's own characters come back while it is still going out, before the
// reply. They are its echo, not an earlier exchange's input.
TEST_F(OddLine, AnEchoingLineInFourWireModeGivesTheReplyAtOnce) {
    start({.echo = true});
    expect_first_attempts();
}

// The production port on a machine that holds the program up right after it
// handed the frame to the system: write() returns once the reply is in.
class StallingPort : public QtSerialPort {
public:
    static constexpr int kStallMs = 40; // the request and its reply take 23 ms at 9600 baud

    bool write(const QByteArray& bytes) override {
        const bool written = QtSerialPort::write(bytes);
        QThread::msleep(kStallMs);
        return written;
    }
};

TEST_F(OddLine, AWriteThatReturnsLateStillGetsItsOnTimeReply) {
    // The instrument answers in a thread of its own while the program stalls.
    start({.ownThread = true});
    port.close();
    StallingPort stalling;
    ASSERT_TRUE(stalling.setPortNumber(5));
    ASSERT_TRUE(stalling.open()) << stalling.errorString().toStdString();
    set_serial_port(&stalling);
    expect_first_attempts();
    set_serial_port(&port);
}

} // namespace
