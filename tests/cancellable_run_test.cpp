/*
 * Runs a progress loop under CancellableRun and checks the ways it can stop early. The loop calls
 * next() after each step; that call moves the bar, lets waiting input through and returns false
 * once the run is to end.
 */
#include "common/cancellable_run.h"

#include "common/shared.h"

#include <QApplication>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

TEST(CancellableRunTest, CancelClickedBetweenStepsEndsTheRun) {
    QWidget window;
    auto* bar = new QProgressBar(&window);
    auto* cancel = new QPushButton(QStringLiteral("Abbrechen"), &window);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(bar);
    layout->addWidget(cancel);
    cancel->setEnabled(false);
    window.show();

    int steps = 0;
    {
        // The inner block ends the run before the last checks, since its destructor puts the
        // button back to disabled.
        CancellableRun run(bar, cancel, 100);
        EXPECT_TRUE(cancel->isEnabled());
        for (int i = 1; i <= 100; ++i) {
            ++steps;
            if (i == 3) // the user's click waits in the queue until the run lets input through
                QTimer::singleShot(0, cancel,
                                   [cancel] { QTest::mouseClick(cancel, Qt::LeftButton); });
            if (!run.next(i))
                break;
        }
        EXPECT_TRUE(run.cancelled());
        EXPECT_EQ(bar->value(), 3);
    }
    EXPECT_EQ(steps, 3) << "no step after the one during which Cancel was clicked";
    EXPECT_FALSE(cancel->isEnabled()) << "the button is as it was before the run";
}

// The cancel button is optional; a null pointer leaves a run without one.
TEST(CancellableRunTest, WithoutACancelTheRunGoesThrough) {
    QProgressBar bar;
    CancellableRun run(&bar, nullptr, 10);
    for (int i = 1; i <= 10; ++i)
        ASSERT_TRUE(run.next(i));
    EXPECT_EQ(bar.value(), 10);
    EXPECT_EQ(bar.maximum(), 10);
}

TEST(CancellableRunTest, DemoModeChosenDuringTheRunEndsIt) {
    reset_shared();
    QProgressBar bar;
    {
        // The run starts outside demo mode, so the flag turning on later counts as a change and
        // ends it.
        CancellableRun run(&bar, nullptr, 10);
        ASSERT_TRUE(run.next(1));
        shared().link.g_demo_mode = true; // chosen in the link's failure box
        EXPECT_FALSE(run.next(2));
        EXPECT_TRUE(run.demo_chosen());
        EXPECT_FALSE(run.cancelled());
    }
    // A run started in demo mode is a demo run and goes through.
    CancellableRun demo(&bar, nullptr, 10);
    for (int i = 1; i <= 10; ++i)
        ASSERT_TRUE(demo.next(i));
    EXPECT_FALSE(demo.demo_chosen());
    // The demo flag is shared by the whole program and would otherwise carry over into later
    // tests.
    reset_shared();
}

} // namespace
