/*
 * Drives a production serial port against a simulated peer over a pseudo terminal and checks what
 * the line does to the bytes between them. Each test builds its own bridge on the pty master with
 * the options under test, writes through the port on the slave side and collects what comes back.
 * The fixture's pty and peer outlive that local bridge.
 */
#include "link/qt_serial_port.h"
#include "support/fixture.h"
#include "support/pty_pair.h"
#include "support/pty_peer.h"
#include "support/wait_until.h"

#include <QElapsedTimer>

namespace {

// Answers each line it hears, once the line is complete, with the same bytes
// in upper case, as an instrument answers a frame; notes the thread it ran in.
class UpperPeer : public QObject {
    Q_OBJECT
public:
    void receive(const QByteArray& bytes) {
        heard += bytes;
        ranIn = QThread::currentThread();
        line += bytes;
        // Only a closing newline triggers the answer, so "abc:t" and "0\n" written separately are
        // answered once, as "ABC:T0\n".
        if (line.endsWith('\n')) {
            emit transmit(line.toUpper());
            line.clear();
        }
    }
    QByteArray line;
    QByteArray heard;
    QThread* ranIn = nullptr;
signals:
    void transmit(const QByteArray& bytes);
};

class PtyPeerTest : public DyroTest {
protected:
    void SetUp() override {
        DyroTest::SetUp();
        ASSERT_TRUE(pty.isValid());
        // The settings entry has to exist before the port is opened, since it ties COM3 to the
        // slave's path.
        store->save(QStringLiteral("Ports"), QStringLiteral("COM3"), pty.slavePath());
        port.setPortNumber(3);
        ASSERT_TRUE(port.open()) << port.errorString().toStdString();
    }

    // Returns what has arrived at the timeout even if it is less than wanted, so a failed
    // comparison shows the partial reply.
    QByteArray receiveAll(int want, int timeoutMs = 1000) {
        QByteArray got;
        wait_until(
            [&] {
                got += port.readAll();
                return got.size() >= want;
            },
            timeoutMs);
        return got;
    }

    PtyPair pty;
    QtSerialPort port;
    UpperPeer peer;
};

TEST_F(PtyPeerTest, InstantPeerAnswersThroughTheLine) {
    PtyPeer bridge(pty.masterFd(), &peer, {});
    ASSERT_TRUE(port.write("abc:t"));
    ASSERT_TRUE(port.write("0\n"));
    EXPECT_EQ(receiveAll(7), QByteArray("ABC:T0\n"));
    EXPECT_EQ(peer.heard, QByteArray("abc:t0\n"));
    EXPECT_EQ(bridge.bytesFromProgram(), 7u);
    EXPECT_EQ(bridge.bytesToProgram(), 7u);
}

TEST_F(PtyPeerTest, TwoWireEchoReturnsTheProgramsBytesFirst) {
    PtyPeer bridge(pty.masterFd(), &peer, {.echo = true});
    ASSERT_TRUE(port.write("xy\n"));
    EXPECT_EQ(receiveAll(6), QByteArray("xy\nXY\n"));
}

TEST_F(PtyPeerTest, PacedLineTakesTheCharacterTimes) {
    // 1200 baud: 8.33 ms a character, 10 characters each way.
    PtyPeer bridge(pty.masterFd(), &peer, {.baud = 1200});
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(port.write("abcdefghi\n"));
    const QByteArray got = receiveAll(10, 2000);
    const qint64 ms = clock.elapsed();
    EXPECT_EQ(got, QByteArray("ABCDEFGHI\n"));
    // The answer starts only after the newline is heard, so both directions add up: 20 times 8.33
    // ms is about 167 ms, a little above the bound.
    EXPECT_GE(ms, 160) << "20 characters at 8.33 ms";
    EXPECT_LT(ms, 1000);
}

TEST_F(PtyPeerTest, PeerInItsOwnThreadComesBackOnStop) {
    auto* own = new UpperPeer; // no parent: it moves to the peer's thread
    {
        PtyPeer bridge(pty.masterFd(), own, {.ownThread = true});
        ASSERT_TRUE(port.write("thread\n"));
        EXPECT_EQ(receiveAll(7), QByteArray("THREAD\n"));
        // Stopping first ends the peer's thread and brings the object back, so its fields can be
        // read and it can be deleted from here.
        bridge.stop();
        EXPECT_NE(own->ranIn, QThread::currentThread());
        EXPECT_EQ(own->thread(), QThread::currentThread());
    }
    EXPECT_EQ(own->heard, QByteArray("thread\n"));
    delete own;
}

} // namespace

#include "pty_peer_test.moc"
