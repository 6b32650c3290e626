/*
 * Exercises the functions that open the shared serial port by the number in g_comm_port, on a
 * simulated port whose available numbers the tests choose. A failed open_port_9600 or
 * open_port_19200 moves the number on by one step and leaves the next try to the caller;
 * search_port_9600 goes on by itself until a port opens or the circle is complete. try_port and
 * reopen_port do not step. Once g_no_port is set, the open and reopen functions leave the port
 * alone.
 */
#include "link/port_opening.h"

#include "link/port_device.h"
#include "link/port_mode.h"

#include "common/shared.h"
#include "support/fixture.h"
#include "support/sim_serial_port.h"

namespace {

class PortOpeningTest : public DyroTest {
protected:
    void SetUp() override {
        DyroTest::SetUp();
        port.setAvailablePorts({});
        set_serial_port(&port);
    }
    void TearDown() override {
        // The device is a member of the fixture, so the global pointer has to be cleared before it
        // is destroyed.
        set_serial_port(nullptr);
        DyroTest::TearDown();
    }
    int& commPort() { return shared().options.g_comm_port; }

    SimSerialPort port;
};

TEST_F(PortOpeningTest, OpensTheChosenNumberAt9600) {
    port.setAvailablePorts({3});
    commPort() = 3;
    // A different speed beforehand shows that opening sets 9600 itself.
    ASSERT_TRUE(port.setSettings(QStringLiteral("19200,N,8,1")));
    open_port_9600();
    EXPECT_TRUE(port.isOpen());
    EXPECT_EQ(commPort(), 3);
    ASSERT_EQ(port.opens().size(), 1);
    EXPECT_EQ(port.opens().front(), qMakePair(3, QStringLiteral("9600,N,8,1")));
}

struct StepCase {
    int from;
    int to;
    // GoogleTest finds PrintTo by the argument's type and prints a case as 7->8 instead of its
    // bytes.
    friend void PrintTo(const StepCase& c, std::ostream* os) { *os << c.from << "->" << c.to; }
};

class PortStepping : public PortOpeningTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(PortStepping, FailedOpenStepsWithinOneTo255) {
    commPort() = GetParam().from;
    open_port_9600();
    EXPECT_FALSE(port.isOpen());
    EXPECT_EQ(commPort(), GetParam().to);

    // The first call has already moved the number, so it is set back before the second.
    commPort() = GetParam().from;
    open_port_19200();
    EXPECT_FALSE(port.isOpen());
    EXPECT_EQ(commPort(), GetParam().to);
}

// 255 can be chosen; a failure there starts again at 1 instead of leaving the range.
INSTANTIATE_TEST_SUITE_P(Table, PortStepping,
                         ::testing::Values(StepCase{7, 8}, StepCase{1, 2}, StepCase{253, 254},
                                           StepCase{254, 1}, StepCase{255, 1}),
                         [](const ::testing::TestParamInfo<StepCase>& info) {
                             // The starting numbers differ, which gives the unique names
                             // GoogleTest needs, such as From254.
                             return "From" + std::to_string(info.param.from);
                         });

TEST_F(PortOpeningTest, OpenOnAnOpenPortStepsAndKeepsTheOldPortOpen) {
    port.setAvailablePorts({1, 2});
    ASSERT_TRUE(port.open());
    commPort() = 2;
    // Port 2 exists, but the device is still open on 1, so the open fails and the number steps
    // from 2 to 3.
    open_port_9600();
    EXPECT_TRUE(port.isOpen());
    EXPECT_EQ(port.portNumber(), 1);
    EXPECT_EQ(commPort(), 3);
}

TEST_F(PortOpeningTest, Open19200ClosesFirstAndReopens) {
    port.setAvailablePorts({1, 4});
    ASSERT_TRUE(port.open());
    commPort() = 4;
    // Unlike in the 9600 variant, closing the old port first lets 4 open, so the number does not
    // step.
    open_port_19200();
    EXPECT_TRUE(port.isOpen());
    EXPECT_EQ(port.portNumber(), 4);
    EXPECT_EQ(port.settings(), QStringLiteral("19200,N,8,1"));
    EXPECT_EQ(commPort(), 4);
}

TEST_F(PortOpeningTest, WithoutPortNothingIsTouched) {
    port.setAvailablePorts({1, 5});
    ASSERT_TRUE(port.open());
    shared().link.g_no_port = true;
    commPort() = 5;
    open_port_9600();
    open_port_19200();
    EXPECT_TRUE(port.isOpen());
    EXPECT_EQ(port.portNumber(), 1);
    EXPECT_EQ(port.settings(), QStringLiteral("9600,N,8,1"));
    EXPECT_EQ(port.opens().size(), 1);
    EXPECT_EQ(commPort(), 5);
}

TEST_F(PortOpeningTest, SearchFromAStoredNumberWrapsToTheLowNumbers) {
    port.setAvailablePorts({2});
    commPort() = 250;
    int calls = 0;
    // Stepping goes round 1 to 254, since 254 is followed by 1, so 254 calls try each number once
    // and bound the loop.
    while (!port.isOpen() && calls < 254) {
        open_port_9600();
        ++calls;
        ASSERT_GE(commPort(), 1);
        ASSERT_LE(commPort(), 255);
    }
    EXPECT_TRUE(port.isOpen());
    EXPECT_EQ(commPort(), 2);
    EXPECT_EQ(calls, 7); // 250..254, 1, 2
}

TEST_F(PortOpeningTest, SearchOpensTheFirstFreeNumberWithoutABox) {
    port.setAvailablePorts({2});
    commPort() = 250;
    EXPECT_TRUE(search_port_9600());
    EXPECT_TRUE(port.isOpen());
    EXPECT_EQ(commPort(), 2);
    // The numbers tried before 2 failed and are not in the list; it holds the opening that
    // succeeded.
    EXPECT_EQ(port.opens().size(), 1);
    EXPECT_TRUE(boxes.shown().isEmpty());
    EXPECT_FALSE(shared().link.g_no_port);
}

TEST_F(PortOpeningTest, SearchWithoutAnyPortTellsOnceAndGoesOnWithoutOne) {
    shared().texts.g_txt_no_serial_port = QStringLiteral("Kein aktiver Serialport verfügbar!");
    shared().texts.g_txt_serial_port_error = QStringLiteral("Fehler Serialport");
    commPort() = 7;
    boxes.answer(PromptAnswer::Ok);
    EXPECT_FALSE(search_port_9600());
    EXPECT_FALSE(port.isOpen());
    EXPECT_EQ(commPort(), 7); // every number tried once, round to where it began
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown().front().text, QStringLiteral("Kein aktiver Serialport verfügbar!"));
    EXPECT_EQ(boxes.shown().front().title, QStringLiteral("Fehler Serialport"));
    EXPECT_EQ(boxes.shown().front().icon, PromptIcon::Critical);
    // Set after the fruitless round, this flag makes later opens do nothing.
    EXPECT_TRUE(shared().link.g_no_port);
}

TEST_F(PortOpeningTest, TryPortReportsAndLeavesThePortAsProbed) {
    port.setAvailablePorts({1, 9});
    ASSERT_TRUE(port.setSettings(QStringLiteral("19200,N,8,1")));
    ASSERT_TRUE(port.open());

    EXPECT_FALSE(try_port(8));
    // A failed probe still closes port 1, which was open before.
    EXPECT_FALSE(port.isOpen());

    EXPECT_TRUE(try_port(9));
    EXPECT_TRUE(port.isOpen());
    EXPECT_EQ(port.portNumber(), 9);
    EXPECT_EQ(port.settings(), QStringLiteral("19200,N,8,1"));
    EXPECT_EQ(shared().options.g_comm_port, 1); // the number setting is not touched
}

} // namespace

namespace {

TEST_F(PortOpeningTest, ReopenTakesTheLineFromTheBusAndKeepsTheSendingMode) {
    port.setAvailablePorts({2});
    commPort() = 2;
    shared().bus.g_halvik_active = true;
    // Threshold 1 stands for a line still in the bus's use; reopening has to bring it back to 0.
    port.setReceiveThreshold(1);
    shared().link.g_two_wire_mode = true;
    EXPECT_TRUE(reopen_port(kSettings19200));
    EXPECT_TRUE(port.isOpen());
    EXPECT_EQ(port.opens().last(), qMakePair(2, kSettings19200));
    EXPECT_FALSE(shared().bus.g_halvik_active);
    EXPECT_EQ(port.receiveThreshold(), 0);
    EXPECT_TRUE(shared().link.g_two_wire_mode);

    commPort() = 9; // not present
    EXPECT_FALSE(reopen_port(kSettings9600));
    EXPECT_FALSE(port.isOpen());
    EXPECT_EQ(commPort(), 9) << "a reopen does not search";
}

TEST_F(PortOpeningTest, ReopenWithoutAPortTouchesNothing) {
    port.setAvailablePorts({1});
    ASSERT_TRUE(port.open());
    shared().link.g_no_port = true;
    // Without a port a reopen counts as done: it returns true, and the single opening in the list
    // is the one made above.
    EXPECT_TRUE(reopen_port(kSettings19200));
    EXPECT_EQ(port.opens().size(), 1);
    EXPECT_EQ(port.settings(), kSettings9600);
}

TEST(PortOpenName, WindowsNamesStayAsTheyAre) {
    EXPECT_EQ(port_open_name(QStringLiteral("COM3"), true), QStringLiteral("COM3"));
    EXPECT_EQ(port_open_name(QStringLiteral("\\\\.\\COM10"), true), QStringLiteral("\\\\.\\COM10"));
    EXPECT_EQ(port_open_name(QStringLiteral("/dev/ttyUSB0"), false),
              QStringLiteral("/dev/ttyUSB0"));
    // Off Windows a full path is kept, while a bare name becomes an absolute path.
    EXPECT_TRUE(port_open_name(QStringLiteral("ttyS0"), false).startsWith(QLatin1Char('/')));
}

} // namespace
