/*
 * Tests OpeningRepair, which reads a module's words one by one, passes each value to a rule and
 * writes back those the rule replaces. The simulated module holds two values in range and two
 * outside it. A failed read, a failed write-back or a change to demo mode stops the repair object
 * for good: later words give no value and cause no traffic.
 */
#include "link/opening_repair.h"

#include "common/shared.h"
#include "common/texts.h"
#include "support/link_fixture.h"
#include "support/silent_words.h"

namespace {

// Values outside 0..100 become 50; the rest stand.
std::optional<qint32> within_hundred(qint32 value) {
    // An empty result means the value stands and needs no write; both limits count as valid.
    if (value >= 0 && value <= 100)
        return std::nullopt;
    return 50;
}

class OpeningRepairTest : public LinkTest {
protected:
    // The base class sets up first, as the link and the simulated module are used right after it.
    void SetUp() override {
        LinkTest::SetUp();
        // Keeps the tests with an unanswered command short.
        link().timing().reply_ms = 2;
        // Language 1 gives the German texts, which the status test compares.
        assign_shared_texts(1);
        sim.setWord(1, 20);
        sim.setWord(2, 500);
        sim.setWord(3, -7);
        sim.setWord(4, 30);
    }
    // Repairs words 1 to 4 in order; the values each gives.
    QList<std::optional<qint32>> repairAll(OpeningRepair& repair) {
        QList<std::optional<qint32>> out;
        // Goes on after a failure on purpose, so the list also shows what the stopped repair gives
        // for the remaining words.
        for (int word = 1; word <= 4; ++word)
            out << repair.word(word, 0, within_hundred);
        return out;
    }
};

TEST_F(OpeningRepairTest, WritesBackOnlyWhatItRepaired) {
    OpeningRepair repair;
    EXPECT_EQ(repairAll(repair), (QList<std::optional<qint32>>{20, 50, 50, 30}));
    EXPECT_TRUE(repair.ok());
    // Words 1 and 4 hold 20 and 30, which pass the rule, so only 2 and 3 are written.
    ASSERT_EQ(sim.writes().size(), 2);
    EXPECT_EQ(sim.writes().at(0).address, 2);
    EXPECT_EQ(sim.writes().at(1).address, 3);
    EXPECT_EQ(sim.word(2), 50);
    EXPECT_EQ(sim.word(3), 50);
}

TEST_F(OpeningRepairTest, AFailedReadStopsItBeforeTheNextWord) {
    never_answer(sim, "T2", {2});
    boxes.answer(PromptAnswer::Cancel); // the link's offer of demo mode: stay online
    OpeningRepair repair;
    QStringList status;
    EXPECT_EQ(repair.word(1, 0, within_hundred), 20);
    // Only this word gets a status sink, so the single line expected at the end stems from its
    // failure.
    EXPECT_EQ(repair.word(2, 0, within_hundred,
                          ReadFailure::status([&status](const QString& t) { status << t; })),
              std::nullopt);
    // Emptied after the failure, so any frame found later would come from words 3 and 4.
    sim.clearLog();
    EXPECT_EQ(repair.word(3, 0, within_hundred), std::nullopt);
    EXPECT_EQ(repair.word(4, 0, within_hundred), std::nullopt);
    EXPECT_FALSE(repair.ok());
    EXPECT_TRUE(sim.frames().isEmpty()) << "nothing read or written after the failure";
    EXPECT_EQ(sim.word(3), -7);
    EXPECT_EQ(status, QStringList{QStringLiteral("Fehler Timeout Kommunikation")});
}

TEST_F(OpeningRepairTest, AFailedWriteBackStopsItToo) {
    never_answer(sim, "T1", {2});
    boxes.answer(PromptAnswer::Cancel);
    OpeningRepair repair;
    // Word 2 was read and judged, but the unanswered write-back leaves it without a value instead
    // of reporting 50.
    EXPECT_EQ(repairAll(repair),
              (QList<std::optional<qint32>>{20, std::nullopt, std::nullopt, std::nullopt}));
    EXPECT_FALSE(sim.commands().contains(QStringLiteral("T0 0003")));
    EXPECT_EQ(sim.word(3), -7);
}

TEST_F(OpeningRepairTest, DemoModeChosenStopsItAndADemoOpeningRepairsTheDemoValues) {
    never_answer(sim, "T2", {2});
    boxes.answer(PromptAnswer::Ok); // demo mode
    OpeningRepair repair;
    EXPECT_EQ(repairAll(repair),
              (QList<std::optional<qint32>>{20, std::nullopt, std::nullopt, std::nullopt}));
    EXPECT_TRUE(sim.writes().isEmpty());

    // Started in demo mode: the demo values go through the repair, nothing is sent.
    sim.clearLog();
    // A new object is needed because the first one has stopped; the link is still in the demo mode
    // chosen above.
    OpeningRepair demo;
    // In demo mode the second argument stands in for the word read: 500 is repaired to 50, and 40
    // below stands.
    EXPECT_EQ(demo.word(1, 500, within_hundred), 50);
    EXPECT_EQ(demo.word(2, 40, within_hundred), 40);
    EXPECT_TRUE(demo.ok());
    EXPECT_TRUE(sim.frames().isEmpty());
}

} // namespace
