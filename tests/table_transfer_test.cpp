/*
 * Checks how the 33 points in shared().tables reach the simulated instrument. write_curve_table
 * sends a point's input to address 62 + i and its output to 95 + i, reading each back before it
 * goes on. Its result names the point that failed, or -1. The tests compare the simulator's
 * command log and stored words with the table, and a last one checks the number format of
 * list_print.
 */
#include "link/table_transfer.h"

#include "common/shared.h"
#include "support/link_fixture.h"
#include "support/silent_words.h"

namespace {

class CurveTransferTest : public LinkTest {
protected:
    void SetUp() override {
        LinkTest::SetUp();
        link().timing().reply_ms = 2;
        // Inputs rise by 100 and outputs fall by 10, so a swapped or shifted point shows up.
        for (int i = 0; i < 33; ++i) {
            shared().tables.g_table_in[i] = i * 100;
            shared().tables.g_table_out[i] = -i * 10;
        }
    }
};

TEST_F(CurveTransferTest, WritesEveryPointWithReadBackInOrder) {
    QList<int> progress;
    const CurveTransferResult result =
        write_curve_table({false, 0, 0, [&](int i) { progress << i; }});
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(progress.size(), 33);
    const QStringList c = sim.commands();
    // Eight commands per point: select, write, select again and read back, first for the input,
    // then for the output. Addresses and values are hex, so 003E is 62 and 005F is 95.
    ASSERT_EQ(c.size(), 33 * 8);
    EXPECT_EQ(c.mid(0, 8), (QStringList{"T0 003E", "T1 0000", "T0 003E", "T2 0000", "T0 005F",
                                        "T1 0000", "T0 005F", "T2 0000"}));
    EXPECT_EQ(c.mid(8, 4), (QStringList{"T0 003F", "T1 0064", "T0 003F", "T2 0000"}));
    for (int i = 0; i < 33; ++i) {
        EXPECT_EQ(sim.word(62 + i), i * 100);
        EXPECT_EQ(sim.word(95 + i), -i * 10);
    }
    EXPECT_EQ(result.failedPoint, -1);
}

TEST_F(CurveTransferTest, ADifferingReadBackStopsAtThatPoint) {
    // The instrument drops the output point 10.
    sim.onCommand(QStringLiteral("T1"), [this](const SimFrame&) -> std::optional<SimReply> {
        // The write is acknowledged but not stored, so only the read-back can notice it. Returning
        // nullopt leaves the command to the simulator.
        if (sim.selectedAddress() == 95 + 10)
            return SimReply::ack();
        return std::nullopt;
    });
    const CurveTransferResult result = write_curve_table({});
    EXPECT_FALSE(result.ok());
    EXPECT_EQ(result.failedPoint, 10);
    EXPECT_FALSE(sim.hasWord(62 + 11)) << "nothing after the failed point";
}

// A point beyond a 16-bit word (a table file can hold one) would go out as
// its low 16 bits, another point: such a table sends nothing.
TEST_F(CurveTransferTest, APointBeyondA16BitWordSendsNothing) {
    // Cut to 16 bits, 70000 would arrive as 4464 and -32769 as 32767. The bad point at index 32
    // shows that the whole table is checked before the first frame.
    const struct {
        bool input;
        int point;
        qint32 value;
    } cases[] = {
        {true, 5, 70000},
        {false, 0, 40000},
        {true, 32, -32769},
        {false, 17, 65536},
    };
    const TableState good = shared().tables;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        shared().tables = good;
        (c.input ? shared().tables.g_table_in : shared().tables.g_table_out)[c.point] = c.value;
        const CurveTransferResult result = write_curve_table({});
        EXPECT_EQ(result.failedPoint, c.point);
        EXPECT_TRUE(sim.frames().isEmpty());
    }
    // The ends of the word go through.
    shared().tables = good;
    shared().tables.g_table_in[0] = -32768;
    shared().tables.g_table_out[32] = 32767;
    EXPECT_TRUE(write_curve_table({}).ok());
    EXPECT_EQ(sim.word(62), -32768);
    EXPECT_EQ(sim.word(95 + 32), 32767);
}

TEST_F(CurveTransferTest, WideWordsAndDemoMode) {
    shared().tables.g_table_in[32] = 100000;
    // The first option selects 32-bit words: T3 writes eight hex digits and T4 reads them back.
    ASSERT_TRUE(write_curve_table({true, 0, 10000, {}}).ok());
    EXPECT_EQ(sim.longWord(62 + 32), 100000);
    EXPECT_EQ(sim.commands().mid(0, 4),
              (QStringList{"T0 003E", "T3 00000000", "T0 003E", "T4 0000"}));

    sim.clearLog();
    shared().link.g_demo_mode = true;
    // The table still holds 100000, which a 16-bit transfer refuses otherwise; in demo mode the
    // call succeeds without sending.
    EXPECT_TRUE(write_curve_table({}).ok());
    EXPECT_TRUE(sim.frames().isEmpty());
}

TEST_F(CurveTransferTest, DemoModeChosenDuringTheTransferFailsAtThatPoint) {
    // Output point 3 is written, then the instrument falls silent and the user
    // takes the link's offer of demo mode.
    fall_silent_after_write(sim, 95 + 3);
    boxes.answer(PromptAnswer::Ok);
    QList<int> progress;
    const CurveTransferResult result =
        write_curve_table({false, 0, 0, [&](int i) { progress << i; }});
    // Demo mode taken halfway is no success, because the instrument holds only part of the table.
    EXPECT_FALSE(result.ok());
    EXPECT_EQ(result.failedPoint, 3);
    EXPECT_EQ(progress, (QList<int>{0, 1, 2})) << "point 3 was never read back";
    EXPECT_FALSE(sim.hasWord(62 + 4));
    EXPECT_EQ(boxes.shown().size(), 1) << "only the link's box; the caller tells the failure";
}

TEST(ListPrint, BlankBeforeNonNegative) {
    EXPECT_EQ(QStringLiteral("E:") + list_print(330) + QStringLiteral(" A:") + list_print(-391),
              QStringLiteral("E: 330 A:-391"));
    EXPECT_EQ(list_print(0), QStringLiteral(" 0"));
}

} // namespace
