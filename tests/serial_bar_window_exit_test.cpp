#include "common/settings.h"
#include "common/texts.h"
#include "instruments/display/frm_5173initialisieren.h"
#include "instruments/isolating/frm_6203initialisieren.h"
#include "instruments/isolating/frm_7537initialisieren.h"
#include "support/calibration_fixture.h"
#include "support/isolating_sim.h"

#include <atomic>
#include <functional>
#include <memory>

// The exit of the calibration windows that give the serial number by a scroll
// bar: after what the window writes of its own, gain 100.00 % ("T5") and zero
// 0 ("T6"), then the lock ("T7"). A step the instrument leaves unanswered ends
// the exit there and keeps the window open to try again; the number is kept as
// the last one used only when the window closes.

namespace {

const QString kKey = QStringLiteral("Serienummer");
// A last number used below the instrument's: the window keeps its own.
const QString kEarlier = QStringLiteral("100");

class SerialBarWindowExit : public CalibrationWindowTest {
protected:
    void SetUp() override {
        CalibrationWindowTest::SetUp();
        assign_shared_texts(1);
        sim.setWord(0, 1500);
        give_serial_on_t3(sim);
        accept_range_word(sim);
    }

    struct Window {
        const char* name;
        QString section;
        std::function<std::unique_ptr<QDialog>()> open;
    };
    QList<Window> windows() {
        return {
            {"V5173", QStringLiteral("5173Initialisieren"),
             [this] { return std::unique_ptr<QDialog>(opened<Frm_5173Initialisieren>()); }},
            {"V6203", QStringLiteral("6203Initialisieren"),
             [this] { return std::unique_ptr<QDialog>(opened<Frm_6203Initialisieren>()); }},
            {"V7537", QStringLiteral("7537Initialisieren"),
             [this] { return std::unique_ptr<QDialog>(opened<Frm_7537Initialisieren>()); }},
        };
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
        settings().save(window.section, kKey, kEarlier);
        auto w = window.open();
        click(w.get(), "But_Beenden");
        EXPECT_EQ(from_gain(), (QStringList{logged("T5", 10000), logged("T6", 0), logged("T7", 0)}))
            << window.name;
        EXPECT_FALSE(w->isVisible()) << window.name;
        EXPECT_EQ(settings().get(window.section, kKey), QStringLiteral("1500")) << window.name;
    }
}

TEST_F(SerialBarWindowExit, AnUnansweredStepEndsTheExitAndTheWindowStaysToTryAgain) {
    shortTimeouts();
    for (const char* silentCommand : {"T5", "T6"}) {
        const QString silent = QString::fromLatin1(silentCommand);
        for (const Window& window : windows()) {
            settings().save(window.section, kKey, kEarlier);
            auto answering = std::make_shared<std::atomic<bool>>(false);
            sim.onCommand(silent, [answering](const SimFrame&) -> std::optional<SimReply> {
                if (*answering)
                    return std::nullopt;
                return SimReply::none();
            });
            auto w = window.open();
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
            EXPECT_EQ(settings().get(window.section, kKey), kEarlier)
                << window.name << silentCommand;

            // Tried again once the instrument answers, the exit runs whole.
            *answering = true;
            sim.clearLog();
            click(w.get(), "But_Beenden");
            EXPECT_EQ(from_gain(),
                      (QStringList{logged("T5", 10000), logged("T6", 0), logged("T7", 0)}))
                << window.name << silentCommand;
            EXPECT_FALSE(w->isVisible()) << window.name << silentCommand;
            EXPECT_EQ(settings().get(window.section, kKey), QStringLiteral("1500"))
                << window.name << silentCommand;
            EXPECT_EQ(boxes.shown().size(), 2) << window.name << silentCommand;
        }
    }
}

TEST_F(SerialBarWindowExit, AfterAFailedExitTheFrameClosesWithoutSendingAndKeepsTheNumber) {
    shortTimeouts();
    sim.onCommand(QStringLiteral("T5"), [](const SimFrame&) { return SimReply::none(); });
    for (const Window& window : windows()) {
        settings().save(window.section, kKey, kEarlier);
        auto w = window.open();
        boxes.clear();
        boxes.answer(PromptAnswer::Cancel);
        boxes.answer(PromptAnswer::Ok);
        click(w.get(), "But_Beenden");
        ASSERT_TRUE(w->isVisible()) << window.name;
        sim.clearLog();
        w->close();
        EXPECT_TRUE(sim.frames().isEmpty()) << window.name;
        EXPECT_EQ(settings().get(window.section, kKey), QStringLiteral("1500")) << window.name;
    }
}

} // namespace
