#include "link/ascii_frame.h"
#include "support/pty_pair.h"
#include "support/pty_peer.h"
#include "support/sim_instrument.h"

#include <QElapsedTimer>
#include <QThread>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

// The paced line's own account, by which the benchmarks split a run into the
// wire's time, the simulated peer's lateness and the program's own share.

namespace {

constexpr qint64 kMs = 1'000'000;

class PacedAccount : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(pty.isValid());
        program = ::open(pty.slavePath().toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
        ASSERT_GE(program, 0);
        sim = new SimInstrument;
        peer = std::make_unique<PtyPeer>(
            pty.masterFd(), sim,
            PtyPeer::Options{.baud = PtyPeer::kInstrumentBaud, .ownThread = true});
    }
    void TearDown() override {
        peer->stop();
        delete sim;
        ::close(program);
    }

    // The program's side: one command out, its acknowledgement back.
    void exchange() {
        const QByteArray frame = build_command_frame("T8", 0, false);
        ASSERT_EQ(::write(program, frame.constData(), size_t(frame.size())), frame.size());
        QByteArray reply;
        QElapsedTimer clock;
        clock.start();
        while (!reply.endsWith(kAckFrame) && clock.elapsed() < 3000) {
            pollfd p{program, POLLIN, 0};
            if (::poll(&p, 1, 100) <= 0)
                continue;
            char buf[64];
            const ssize_t n = ::read(program, buf, sizeof buf);
            if (n > 0)
                reply.append(buf, n);
        }
        ASSERT_TRUE(reply.endsWith(kAckFrame)) << reply.constData();
    }

    PtyPair pty;
    int program = -1;
    SimInstrument* sim = nullptr;
    std::unique_ptr<PtyPeer> peer;
};

TEST_F(PacedAccount, AnAnswerHeldBackByThePeerCountsAsItsLatenessNotTheProgramsTime) {
    exchange();
    exchange();
    const qint64 promptLate = peer->lateNs();
    const qint64 promptGap = peer->programGapNs();
    EXPECT_EQ(peer->answers(), 2u);

    sim->setReplyDelay(40); // the peer's turnaround, never due on the line
    exchange();
    exchange();
    EXPECT_EQ(peer->answers(), 4u);
    const qint64 delayedLate = peer->lateNs() - promptLate;
    EXPECT_GE(delayedLate, 2 * 40 * kMs);
    EXPECT_LT(delayedLate, 2 * 40 * kMs + 400 * kMs);
    // The program answered at once both times: none of the delay is its.
    EXPECT_LT(peer->programGapNs() - promptGap, 2 * 40 * kMs);
}

TEST_F(PacedAccount, TheTimeFromAnAnswerToTheNextRequestIsTheProgramsAndNotLate) {
    exchange();
    const qint64 late = peer->lateNs();
    EXPECT_EQ(peer->programGapNs(), 0); // nothing before the first request
    QThread::msleep(60);                // the program takes its time
    exchange();
    EXPECT_GE(peer->programGapNs(), 60 * kMs);
    EXPECT_LT(peer->programGapNs(), 60 * kMs + 400 * kMs);
    EXPECT_LT(peer->lateNs() - late, 60 * kMs);
    EXPECT_EQ(peer->bytesFromProgram(), 2u * 11);
    EXPECT_EQ(peer->bytesToProgram(), 2u * 11);
}

} // namespace
