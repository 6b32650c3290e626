#include "link/load_reads.h"

#include "common/shared.h"
#include "common/texts.h"
#include "support/link_fixture.h"
#include "support/silent_words.h"

namespace {

class LoadReadsTest : public LinkTest {
protected:
    void SetUp() override {
        LinkTest::SetUp();
        link().timing().reply_ms = 2;
        assign_shared_texts(1);
        sim.setWord(1, 11);
        sim.setWord(2, 22);
        sim.setWord(3, 33);
    }
};

TEST_F(LoadReadsTest, DemoModeChosenDuringTheLoadLeavesItIncomplete) {
    // Word 2 is written back or only shown: either way the words after the
    // choice are demo values, not the instrument's.
    for (const bool writtenBack : {true, false}) {
        SCOPED_TRACE(writtenBack);
        shared().link.g_demo_mode = false;
        boxes.clear();
        never_answer(sim, "T2", {2});
        boxes.answer(PromptAnswer::Ok); // the link's offer of demo mode: take it
        boxes.answer(PromptAnswer::Ok); // the load's failure
        LoadReads reads;
        EXPECT_EQ(reads.read(1, 100), 11);
        EXPECT_TRUE(reads.complete());
        reads.read(2, 200, writtenBack);
        EXPECT_EQ(reads.read(3, 300), 300);
        EXPECT_FALSE(reads.complete());
        ASSERT_EQ(boxes.shown().size(), 2) << "told once";
        EXPECT_EQ(boxes.shown().at(1).text, QStringLiteral("Fehler Timeout Kommunikation"));
        EXPECT_EQ(boxes.shown().at(1).title, shared().texts.g_txt_comm_error);
    }
}

TEST_F(LoadReadsTest, ALoadStartedInDemoModeIsComplete) {
    shared().link.g_demo_mode = true;
    LoadReads reads;
    EXPECT_EQ(reads.read(1, 100), 100);
    EXPECT_EQ(reads.read(2, 200), 200);
    EXPECT_TRUE(reads.complete());
    EXPECT_TRUE(boxes.shown().isEmpty());
    EXPECT_TRUE(sim.frames().isEmpty());
}

} // namespace
