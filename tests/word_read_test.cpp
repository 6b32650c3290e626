/*
 * Checks read_word_value() against a simulated instrument, from the commands it sends to the value
 * or empty result it returns. The fixture seeds three words, and each test reads them through a
 * ReadFailure that decides where a failure is told. Tests that provoke a failure must script the
 * box answers beforehand, in the order the boxes will appear. Two shared link flags, demo mode and
 * no port, lead to a value without any traffic.
 */
#include "link/word_read.h"

#include "common/shared.h"
#include "common/texts.h"
#include "link/load_reads.h"
#include "support/link_fixture.h"
#include "support/silent_words.h"

namespace {

class WordReadTest : public LinkTest {
protected:
    void SetUp() override {
        LinkTest::SetUp();
        link().timing().reply_ms = 2;
        assign_shared_texts(1);
        sim.setWord(5, -1234);
        // 100000 does not fit in 16 bits: cut to its low half it would read as -31072, so a read
        // of the wrong width shows.
        sim.setLongWord(6, 100000);
        sim.setWord(7, 77);
    }
    // Word 7 answers, then word 5's read goes unanswered; the link's offer of
    // demo mode is declined.
    void failWordFive() {
        // Both commands are silenced because the width picks between them: "T2" for 16 bits, "T4"
        // for 32.
        never_answer(sim, "T2", {5});
        never_answer(sim, "T4", {5});
        boxes.answer(PromptAnswer::Cancel);
    }
};

TEST_F(WordReadTest, SixteenAndThirtyTwoBitReadsGiveTheirWord) {
    EXPECT_EQ(read_word_value(5, 0, ReadFailure::box()), -1234);
    EXPECT_EQ(read_word_value(6, 0, ReadFailure::box(), WordWidth::Bits32), 100000);
    EXPECT_EQ(sim.commands(), (QStringList{"T0 0005", "T2 0000", "T0 0006", "T4 0000"}));
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(WordReadTest, AFailedReadGivesNothingNotTheValueOfTheWordBefore) {
    for (const WordWidth width : {WordWidth::Bits16, WordWidth::Bits32}) {
        SCOPED_TRACE(static_cast<int>(width));
        boxes.clear();
        // Leaves 77 as the last value received, so a failed read that handed on old data would
        // return 77 instead of nothing.
        ASSERT_EQ(read_word_value(7, 0, ReadFailure::nowhere()), 77);
        failWordFive();
        EXPECT_EQ(read_word_value(5, 0, ReadFailure::nowhere(), width), std::nullopt);
        EXPECT_EQ(boxes.shown().size(), 1) << "only the link's own box";
    }
}

TEST_F(WordReadTest, EachDestinationTellsTheFailureItsWay) {
    // In a box, with the link's error text.
    failWordFive();
    boxes.answer(PromptAnswer::Ok);
    // EXPECT_FALSE tests for an empty optional; a word holding 0 would still count as read.
    EXPECT_FALSE(read_word_value(5, 0, ReadFailure::box(PromptIcon::Critical)));
    ASSERT_EQ(boxes.shown().size(), 2);
    EXPECT_EQ(boxes.shown().at(1).text, QStringLiteral("Fehler Timeout Kommunikation"));
    EXPECT_EQ(boxes.shown().at(1).title, shared().texts.g_txt_comm_error);
    EXPECT_EQ(boxes.shown().at(1).icon, PromptIcon::Critical);

    // In a status line, no box of its own.
    boxes.clear();
    // Word 5 is still silent from failWordFive() above, so only the answer to the link's offer is
    // scripted again.
    boxes.answer(PromptAnswer::Cancel);
    QStringList status;
    EXPECT_FALSE(read_word_value(
        5, 0, ReadFailure::status([&status](const QString& text) { status << text; })));
    EXPECT_EQ(status, QStringList{QStringLiteral("Fehler Timeout Kommunikation")});
    EXPECT_EQ(boxes.shown().size(), 1);

    // "This load is incomplete": told once however many reads fail.
    boxes.clear();
    // Cancel answers the link's offer at each failed read, and the Ok between them the load's
    // single message: three boxes in all.
    boxes.answer(PromptAnswer::Cancel);
    boxes.answer(PromptAnswer::Ok);
    boxes.answer(PromptAnswer::Cancel);
    LoadReads load;
    EXPECT_EQ(read_word_value(7, 0, ReadFailure::load(load)), 77);
    EXPECT_TRUE(load.complete());
    EXPECT_FALSE(read_word_value(5, 0, ReadFailure::load(load)));
    EXPECT_FALSE(read_word_value(5, 0, ReadFailure::load(load), WordWidth::Bits32));
    EXPECT_FALSE(load.complete());
    EXPECT_EQ(boxes.texts().count(QStringLiteral("Fehler Timeout Kommunikation")), 1);
    EXPECT_EQ(boxes.shown().size(), 3);
}

TEST_F(WordReadTest, InDemoModeTheDemoValueAndNothingSent) {
    shared().link.g_demo_mode = true;
    EXPECT_EQ(read_word_value(5, 42, ReadFailure::box()), 42);
    EXPECT_EQ(read_word_value(6, 70000, ReadFailure::box(), WordWidth::Bits32), 70000);
    EXPECT_TRUE(sim.frames().isEmpty());
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(WordReadTest, WithoutAPortAValueAtOnceAndNothingSent) {
    // Without a port each transaction of the read returns its own demo
    // value, 0 for the word's: the read succeeds, and tells nothing.
    shared().link.g_no_port = true;
    // Unlike in demo mode, the 42 passed in does not come back.
    EXPECT_EQ(read_word_value(5, 42, ReadFailure::box()), 0);
    EXPECT_EQ(read_word_value(6, 70000, ReadFailure::box(), WordWidth::Bits32), 0);
    EXPECT_TRUE(sim.frames().isEmpty());
    EXPECT_TRUE(boxes.shown().isEmpty());
}

} // namespace
