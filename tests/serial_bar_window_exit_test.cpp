#include "common/settings.h"
#include "support/serial_bar_windows.h"

#include <atomic>
#include <memory>

// The exit of the calibration windows that give the serial number by a scroll
// bar: after what the window writes of its own, gain 100.00 % ("T5") and zero
// 0 ("T6"), then the lock ("T7"). A step the instrument leaves unanswered ends
// the exit there and keeps the window open to try again; the number is kept as
// the last one used only when the window closes.

namespace {

// A last number used below the instrument's: the window keeps its own.
const QString kEarlier = QStringLiteral("100");

class SerialBarWindowExit : public SerialBarWindowTest {
protected:
    // Opens the window and forgets what its opening sent.
    std::unique_ptr<QDialog> opened(const Window& window) {
        auto w = window.open();
        sim.clearLog();
        return w;
    }

    // The commands sent from the first "T5" on.
    QStringList from_gain() const {
        const QStringList all = sim.commands();
        for (int i = 0; i < all.size(); ++i)
            if (all[i].startsWith(QStringLiteral("T5")))
                return all.mid(i);
        return {};
    }
};

TEST_F(SerialBarWindowExit, TheExitEndsWithNeutralGainAndZeroAndTheLock) {
    for (const Window& window : windows()) {
        settings().save(window.section, kSerialKey, kEarlier);
        auto w = opened(window);
        click(w.get(), "But_Beenden");
        EXPECT_EQ(from_gain(), (QStringList{logged("T5", 10000), logged("T6", 0), logged("T7", 0)}))
            << window.name;
        EXPECT_FALSE(w->isVisible()) << window.name;
        EXPECT_EQ(settings().get(window.section, kSerialKey), QStringLiteral("1500"))
            << window.name;
    }
}

TEST_F(SerialBarWindowExit, AnUnansweredStepEndsTheExitAndTheWindowStaysToTryAgain) {
    shortTimeouts();
    for (const char* silentCommand : {"T5", "T6"}) {
        const QString silent = QString::fromLatin1(silentCommand);
        for (const Window& window : windows()) {
            settings().save(window.section, kSerialKey, kEarlier);
            auto answering = std::make_shared<std::atomic<bool>>(false);
            sim.onCommand(silent, [answering](const SimFrame&) -> std::optional<SimReply> {
                if (*answering)
                    return std::nullopt;
                return SimReply::none();
            });
            auto w = opened(window);
            boxes.clear();
            boxes.answer(PromptAnswer::Cancel); // the link's offer of demo mode
            boxes.answer(PromptAnswer::Ok);     // the communication error
            click(w.get(), "But_Beenden");
            const QStringList sent = from_gain();
            ASSERT_FALSE(sent.isEmpty()) << window.name << silentCommand;
            // Nothing after the unanswered step: above all no lock.
            EXPECT_TRUE(sent.last().startsWith(silent)) << window.name << silentCommand;
            EXPECT_FALSE(sent.join(u' ').contains(QStringLiteral("T7")))
                << window.name << silentCommand;
            EXPECT_TRUE(w->isVisible()) << window.name << silentCommand;
            EXPECT_EQ(boxes.shown().size(), 2) << window.name << silentCommand;
            EXPECT_EQ(settings().get(window.section, kSerialKey), kEarlier)
                << window.name << silentCommand;

            // Tried again once the instrument answers, the exit runs whole.
            // The replies the failed exit still owed never came: its first
            // select is sent again, so the run reads back what it wrote
            // (reads only) before the lock.
            *answering = true;
            sim.clearLog();
            click(w.get(), "But_Beenden");
            QStringList retried = from_gain();
            ASSERT_GE(retried.size(), 3) << window.name << silentCommand;
            EXPECT_EQ(retried.mid(0, 2), (QStringList{logged("T5", 10000), logged("T6", 0)}))
                << window.name << silentCommand;
            EXPECT_EQ(retried.last(), logged("T7", 0)) << window.name << silentCommand;
            for (const QString& between : retried.mid(2, retried.size() - 3))
                EXPECT_TRUE(between.startsWith(QStringLiteral("T0")) ||
                            between.startsWith(QStringLiteral("T2")))
                    << window.name << silentCommand << " wrote " << between.toStdString();
            EXPECT_FALSE(w->isVisible()) << window.name << silentCommand;
            EXPECT_EQ(settings().get(window.section, kSerialKey), QStringLiteral("1500"))
                << window.name << silentCommand;
            EXPECT_EQ(boxes.shown().size(), 2) << window.name << silentCommand;
        }
    }
}

TEST_F(SerialBarWindowExit, AfterAFailedExitTheFrameClosesWithoutSendingAndKeepsTheNumber) {
    shortTimeouts();
    sim.onCommand(QStringLiteral("T5"), [](const SimFrame&) { return SimReply::none(); });
    for (const Window& window : windows()) {
        settings().save(window.section, kSerialKey, kEarlier);
        auto w = opened(window);
        boxes.clear();
        boxes.answer(PromptAnswer::Cancel);
        boxes.answer(PromptAnswer::Ok);
        click(w.get(), "But_Beenden");
        ASSERT_TRUE(w->isVisible()) << window.name;
        sim.clearLog();
        w->close();
        EXPECT_TRUE(sim.frames().isEmpty()) << window.name;
        EXPECT_EQ(settings().get(window.section, kSerialKey), QStringLiteral("1500"))
            << window.name;
    }
}

} // namespace
