/*
 * Runs PollTimer against a simulated instrument, and BusyFlag on its own. A tick raises the
 * window's busy flag for as long as its callback runs, and a poll that finds the flag up is
 * skipped, so timer ticks and button handlers keep out of each other's transactions. Closing the
 * window stops the timer.
 */
#include "link/poll_timer.h"

#include "common/busy_flag.h"
#include "common/shared.h"
#include "support/link_fixture.h"
#include "support/wait_until.h"

#include <QDialog>
#include <QTest>

namespace {

class PollTimerTest : public LinkTest {
protected:
    QDialog window;
    BusyFlag busy;
    QStringList log;
};

TEST_F(PollTimerTest, ATickWhileATransactionWaitsStartsNoSecondOne) {
    // Each reply takes longer than several poll intervals.
    sim.setReplyDelay(12);
    // The wait for a reply has to exceed the 12 ms delay, or the reads would fail by timeout and
    // look like refusals.
    link().timing().reply_ms = 60;
    bool refused = false;
    PollTimer poll(&window, QStringLiteral("Tim_Messwert"), 2, [&] {
        if (!link().read_word(40, 0))
            refused = true;
        if (shared().link.g_last_error_text == Link::busy_text())
            refused = true;
    });
    poll.set_busy_flag(&busy);
    window.show();
    poll.start();
    QTest::qWait(250);
    // A loaded machine may run fewer ticks in that time; the test wants two.
    wait_until([&] { return poll.ticks_run() >= 2; }, 5000);
    poll.stop();
    ASSERT_GE(poll.ticks_run(), 2);
    EXPECT_FALSE(refused);
    // Every tick ran its two transactions whole, one after the other.
    const QStringList commands = sim.commands();
    // An ASSERT, because an even count also keeps commands[i + 1] in range below.
    ASSERT_EQ(commands.size(), 2 * poll.ticks_run());
    for (int i = 0; i < commands.size(); i += 2) {
        // One read_word(40, 0) sends both commands; 40 is the 0028 in the first.
        EXPECT_EQ(commands[i], QStringLiteral("T0 0028"));
        EXPECT_EQ(commands[i + 1], QStringLiteral("T2 0000"));
    }
}

TEST_F(PollTimerTest, SkipsWhileTheWindowIsBusyOrPollingIsOff) {
    // At 1000 ms and never started, the timer ticks only through poll_now(), whose result tells
    // whether the callback ran.
    PollTimer poll(&window, QStringLiteral("Tim_Messwert"), 1000, [&] { log << "tick"; });
    poll.set_busy_flag(&busy);
    poll.set_follows_poll_enabled(true);
    {
        const auto scope = busy.enter();
        EXPECT_FALSE(poll.poll_now());
    }
    shared().instrument.g_poll_enabled = false;
    EXPECT_FALSE(poll.poll_now());
    shared().instrument.g_poll_enabled = true;
    EXPECT_TRUE(poll.poll_now());
    EXPECT_EQ(log, QStringList{"tick"});

    // A timer that does not follow g_poll_enabled ignores it.
    PollTimer own(&window, QStringLiteral("Tim_Eigen"), 1000, [&] { log << "own"; });
    shared().instrument.g_poll_enabled = false;
    EXPECT_TRUE(own.poll_now());
}

TEST_F(PollTimerTest, TheTickRunsWithTheWindowBusySoButtonsStayOut) {
    bool buttonRan = false;
    PollTimer poll(&window, QStringLiteral("Tim_Messwert"), 1000, [&] {
        // A click handled during the tick's wait finds the window busy.
        if (const auto scope = busy.enter())
            buttonRan = true;
    });
    poll.set_busy_flag(&busy);
    poll.poll_now();
    EXPECT_FALSE(buttonRan);
    EXPECT_FALSE(busy.busy()) << "the flag is lowered after the tick";
}

TEST_F(PollTimerTest, StopsWhenTheWindowCloses) {
    PollTimer poll(&window, QStringLiteral("Tim_Messwert"), 5, [&] { log << "tick"; });
    window.show();
    poll.start();
    ASSERT_TRUE(wait_until([&] { return !log.isEmpty(); }));
    window.close();
    EXPECT_FALSE(poll.isActive());
    const qsizetype ticks = log.size();
    // 30 ms are six intervals, enough for a timer still running to add a tick.
    QTest::qWait(30);
    EXPECT_EQ(log.size(), ticks);
}

TEST(BusyFlagTest, OneRunAtATimeAndLoweredOnEveryWayOut) {
    BusyFlag flag;
    {
        // enter() returns a scope that converts to false when the flag is already up; the flag
        // falls when the scope that raised it is destroyed.
        auto first = flag.enter();
        ASSERT_TRUE(first);
        EXPECT_TRUE(flag.busy());
        EXPECT_FALSE(flag.enter());
    }
    EXPECT_FALSE(flag.busy());
    const auto early = [&] {
        const auto scope = flag.enter();
        return 1; // an early return leaves no flag up
    };
    early();
    EXPECT_FALSE(flag.busy());
}

} // namespace
