/*
 * Runs a serial port object against one end of a pseudo-terminal pair, so opening, line settings,
 * transfer and loss of the device are tested without hardware. The fixture stores the slave's path
 * under COM7, and the port finds its device through that entry when it opens. The tests then play
 * the remote side through the master end and read the slave's terminal attributes to see what was
 * really set. Incoming bytes reach the port through the event loop, so a test waits for a
 * condition before it checks them.
 */
#include "link/port_device.h"
#include "link/qt_serial_port.h"
#include "support/fixture.h"
#include "support/pty_pair.h"
#include "support/wait_until.h"

#include <QFile>
#include <QSerialPortInfo>
#include <QSignalSpy>
#include <algorithm>
#include <termios.h>

namespace {

class QtSerialPortTest : public DyroTest {
protected:
    void SetUp() override {
        DyroTest::SetUp();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test goes on without
        // a pty or a port number.
        ASSERT_TRUE(pty.isValid()) << pty.error().toStdString();
        mapPort(7, pty.slavePath());
        ASSERT_TRUE(port.setPortNumber(7));
    }

    // Number 7 becomes the key "COM7". The entry is looked up at open, so a new mapping reaches an
    // existing port object with its next open.
    void mapPort(int number, const QString& path) {
        store->save(QStringLiteral("Ports"), QStringLiteral("COM%1").arg(number), path);
    }

    // Attributes belong to the terminal, not to a descriptor, so the fixture's own slave
    // descriptor shows what the port set through its own. EXPECT is used because ASSERT cannot
    // leave a function that returns a value.
    termios lineSettings() const {
        termios t{};
        EXPECT_EQ(::tcgetattr(pty.slaveFd(), &t), 0);
        return t;
    }

    // Declared before the port and therefore destroyed after it, so the port goes while its device
    // still exists.
    PtyPair pty;
    QtSerialPort port;
};

TEST_F(QtSerialPortTest, OpensTheMappedDeviceAndCloses) {
    ASSERT_TRUE(port.open()) << port.errorString().toStdString();
    EXPECT_TRUE(port.isOpen());
    EXPECT_EQ(port.deviceName(), pty.slavePath());
    EXPECT_FALSE(port.open()) << "a second open of an open port must fail";
    EXPECT_TRUE(port.isOpen());
    port.close();
    EXPECT_FALSE(port.isOpen());
    EXPECT_TRUE(port.open()) << "a closed port opens again";
}

TEST_F(QtSerialPortTest, PortNumberChangesOnlyWhileClosed) {
    ASSERT_TRUE(port.open());
    EXPECT_FALSE(port.setPortNumber(8));
    EXPECT_EQ(port.portNumber(), 7);
    EXPECT_FALSE(port.errorString().isEmpty());
    port.close();
    EXPECT_TRUE(port.setPortNumber(8));
    EXPECT_EQ(port.portNumber(), 8);
    EXPECT_FALSE(port.open()) << "COM8 is mapped to nothing this test created";
}

TEST_F(QtSerialPortTest, SettingsApplyOnOpenAndAtOnceWhileOpen) {
    // A pty carries 8 data bits without parity only; rate and stop bits show.
    ASSERT_TRUE(port.setSettings(QStringLiteral("19200,N,8,2")));
    // The settings were stored on a closed port; only this open puts them on the line, where the 2
    // in the last field shows as CSTOPB.
    ASSERT_TRUE(port.open()) << port.errorString().toStdString();
    termios t = lineSettings();
    EXPECT_EQ(cfgetospeed(&t), speed_t(B19200));
    EXPECT_TRUE(t.c_cflag & CSTOPB);

    ASSERT_TRUE(port.setSettings(QStringLiteral("9600,N,8,1")));
    EXPECT_EQ(port.settings(), QStringLiteral("9600,N,8,1"));
    t = lineSettings();
    EXPECT_EQ(cfgetospeed(&t), speed_t(B9600));
    // CSIZE is a mask over several bits, so the masked field is compared with CS8 instead of being
    // tested as a flag.
    EXPECT_EQ(t.c_cflag & CSIZE, tcflag_t(CS8));
    EXPECT_FALSE(t.c_cflag & CSTOPB);
}

TEST_F(QtSerialPortTest, SettingsTheLineCannotTakeAreRefused) {
    // Seven data bits are well-formed but a pty refuses them, as a device
    // refuses what its hardware lacks.
    ASSERT_TRUE(port.setSettings(QStringLiteral("9600,N,7,1")));
    EXPECT_FALSE(port.open());
    EXPECT_FALSE(port.isOpen()) << "a failed open leaves the port closed";
    EXPECT_FALSE(port.errorString().isEmpty());

    ASSERT_TRUE(port.setSettings(QStringLiteral("19200,N,8,1")));
    ASSERT_TRUE(port.open()) << port.errorString().toStdString();
    // On an open port the same well-formed text fails at once, and both the reported settings and
    // the line stay at 19200.
    EXPECT_FALSE(port.setSettings(QStringLiteral("9600,N,7,1")));
    EXPECT_TRUE(port.isOpen());
    EXPECT_EQ(port.settings(), QStringLiteral("19200,N,8,1"));
    const termios t = lineSettings();
    EXPECT_EQ(cfgetospeed(&t), speed_t(B19200)) << "the line keeps what it had";
}

TEST_F(QtSerialPortTest, RefusesSettingsItDoesNotUnderstand) {
    // In turn: a missing field, a rate that is no number, an unknown parity letter, and a trailing
    // comma that adds an empty fifth field. After each one the port still reports the value it
    // started with.
    for (const char* text : {"9600,N,8", "fast,N,8,1", "9600,Q,8,1", "9600,N,8,1,"}) {
        EXPECT_FALSE(port.setSettings(QString::fromLatin1(text))) << text;
        EXPECT_EQ(port.settings(), QStringLiteral("9600,N,8,1")) << text;
        EXPECT_FALSE(port.errorString().isEmpty());
    }
    ASSERT_TRUE(port.open());
    EXPECT_FALSE(port.setSettings(QStringLiteral("9600,N,9,1")));
    EXPECT_TRUE(port.isOpen());
    const termios t = lineSettings();
    EXPECT_EQ(cfgetospeed(&t), speed_t(B9600));
}

TEST_F(QtSerialPortTest, CarriesBytesBothWays) {
    ASSERT_TRUE(port.open());
    const QByteArray frame(":T00005B7\r\n");
    ASSERT_TRUE(port.write(frame));
    EXPECT_EQ(pty.readMaster(frame.size()), frame);
    EXPECT_TRUE(wait_until([&] { return port.bytesToWrite() == 0; }));

    QSignalSpy arrived(&port, &SerialPort::bytesArrived);
    // The NUL and 0xff are appended singly because a QByteArray built from a literal ends at the
    // first NUL. They show that binary bytes pass unchanged.
    const QByteArray reply = QByteArray(":RETORE2F\r\n") + char(0) + char(0xff);
    ASSERT_TRUE(pty.writeMaster(reply));
    ASSERT_TRUE(wait_until([&] { return port.bytesWaiting() == reply.size(); }));
    // The reply may come in several pieces, so the number of signals has only a lower bound.
    EXPECT_GE(arrived.count(), 1);
    EXPECT_EQ(port.readAll(), reply);
    EXPECT_EQ(port.bytesWaiting(), 0);
}

TEST_F(QtSerialPortTest, ReceivedFiresOnceTheThresholdIsReached) {
    ASSERT_TRUE(port.open());
    QSignalSpy received(&port, &SerialPort::received);
    // The threshold counts what is buffered, not what just came: 3 bytes stay silent, and 2 more
    // make 5 and fire the signal.
    port.setReceiveThreshold(5);
    ASSERT_TRUE(pty.writeMaster("abc"));
    ASSERT_TRUE(wait_until([&] { return port.bytesWaiting() == 3; }));
    EXPECT_EQ(received.count(), 0);
    ASSERT_TRUE(pty.writeMaster("de"));
    ASSERT_TRUE(wait_until([&] { return received.count() > 0; }));
    EXPECT_EQ(port.bytesWaiting(), 5);

    port.readAll();
    port.setReceiveThreshold(0);
    received.clear();
    ASSERT_TRUE(pty.writeMaster("xyzuvw"));
    // Waiting until the 6 bytes are there gives the zero count its meaning; without it the check
    // could run before anything arrived.
    ASSERT_TRUE(wait_until([&] { return port.bytesWaiting() == 6; }));
    EXPECT_EQ(received.count(), 0) << "threshold 0 means no receive events";
}

TEST_F(QtSerialPortTest, DiscardInputDropsBufferedAndPendingBytes) {
    ASSERT_TRUE(port.open());
    ASSERT_TRUE(pty.writeMaster("stale"));
    ASSERT_TRUE(wait_until([&] { return port.bytesWaiting() == 5; }));
    ASSERT_TRUE(pty.writeMaster("driver")); // not yet taken up by the event loop
    port.discardInput();
    EXPECT_EQ(port.bytesWaiting(), 0);
    // The condition is never true, so the wait uses its whole timeout and gives a byte that
    // escaped the discard time to turn up.
    wait_until([] { return false; }, 30);
    EXPECT_EQ(port.readAll(), QByteArray());

    ASSERT_TRUE(pty.writeMaster("fresh"));
    ASSERT_TRUE(wait_until([&] { return port.bytesWaiting() == 5; }));
    EXPECT_EQ(port.readAll(), QByteArray("fresh"));
}

TEST_F(QtSerialPortTest, MappedEntryThatIsNoDeviceDoesNotOpen) {
    QFile regular(dir.filePath(QStringLiteral("not-a-port")));
    ASSERT_TRUE(regular.open(QIODevice::WriteOnly));
    regular.write("x");
    regular.close();
    // A plain file, a directory, a path that does not exist and a null string.
    const QString cases[] = {regular.fileName(), dir.path(), dir.filePath(QStringLiteral("gone")),
                             QString()};
    for (const QString& path : cases) {
        mapPort(7, path);
        EXPECT_FALSE(port.open()) << path.toStdString();
        EXPECT_FALSE(port.isOpen()) << path.toStdString();
        EXPECT_FALSE(port.errorString().isEmpty()) << path.toStdString();
        EXPECT_FALSE(port.write("lost")) << path.toStdString();
    }
    QFile check(regular.fileName());
    ASSERT_TRUE(check.open(QIODevice::ReadOnly));
    EXPECT_EQ(check.readAll(), QByteArray("x")) << "nothing may be written into a plain file";

    mapPort(7, pty.slavePath());
    EXPECT_TRUE(port.open()) << "the mapping is read again on every open";
}

TEST_F(QtSerialPortTest, UnmappedNumbersCountTheSystemPortsInOrder) {
    QStringList locations;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        locations << info.systemLocation();
    // Numbers follow the sorted text of the locations, so a name ending in S10 comes before one
    // ending in S2.
    std::sort(locations.begin(), locations.end());
    QString error;
    for (int n = 1; n <= locations.size(); ++n)
        EXPECT_EQ(resolve_port_device(n, &error), locations[n - 1]) << n;
    for (int n : {0, -1, int(locations.size()) + 1}) {
        // Emptied each time so that a message from the previous number cannot satisfy the check.
        error.clear();
        EXPECT_TRUE(resolve_port_device(n, &error).isEmpty()) << n;
        EXPECT_FALSE(error.isEmpty()) << n;
    }
}

TEST_F(QtSerialPortTest, VanishingDeviceClosesThePortCleanly) {
    ASSERT_TRUE(port.open());
    ASSERT_TRUE(pty.writeMaster("part"));
    ASSERT_TRUE(wait_until([&] { return port.bytesWaiting() == 4; }));
    // Closing the master hangs up the slave; the port learns of it in the event loop, hence the
    // wait. The 4 bytes already buffered are dropped with the connection.
    pty.closeMaster();
    EXPECT_TRUE(wait_until([&] { return !port.isOpen(); }));
    EXPECT_FALSE(port.errorString().isEmpty());
    EXPECT_FALSE(port.write("after"));
    EXPECT_EQ(port.readAll(), QByteArray());
    EXPECT_EQ(port.bytesWaiting(), 0);
    port.discardInput();
    port.close();
    EXPECT_FALSE(port.open()) << "the device is gone";
    EXPECT_FALSE(port.isOpen());
}

} // namespace
