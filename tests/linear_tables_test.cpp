/*
 * Checks the 33 support points that build_linear_tables writes into the shared tables for an input
 * and an output range. Each end is scaled so that the last two arguments, the input and output
 * full scale, become 10000. The shared state is reset before each test.
 */
#include "common/linear_tables.h"

#include "common/shared.h"

#include <gtest/gtest.h>

class LinearTables : public ::testing::Test {
protected:
    void SetUp() override { reset_shared(); }
    const TableState& t = shared().tables;
};

TEST_F(LinearTables, InputHalvesRoundUp) {
    build_linear_tables(0, 10, 4, 20, 10, 20);
    // One step is 10000 / 32 = 312.5, so point 1 becomes 313 and point 3, at 937.5, becomes 938.
    const int first[] = {0, 313, 625, 938, 1250};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(t.g_table_in[i], first[i]) << i;
    EXPECT_EQ(t.g_table_in[31], 9688);
    EXPECT_EQ(t.g_table_in[32], 10000);
    for (int i = 0; i <= 32; ++i)
        EXPECT_EQ(t.g_table_out[i], 2000 + 250 * i) << i;
}

TEST_F(LinearTables, NegativeHalvesRoundAwayFromZero) {
    build_linear_tables(-1, 0, 0, 1, 10, 1);
    const int first[] = {-1000, -969, -938, -906};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(t.g_table_in[i], first[i]) << i;
    EXPECT_EQ(t.g_table_in[32], 0);
}

TEST_F(LinearTables, FallingAndFlatRanges) {
    build_linear_tables(10, 0, 5, 5, 10, 10);
    EXPECT_EQ(t.g_table_in[0], 10000);
    EXPECT_EQ(t.g_table_in[32], 0);
    for (int i = 1; i <= 32; ++i) {
        EXPECT_LT(t.g_table_in[i], t.g_table_in[i - 1]);
        EXPECT_EQ(t.g_table_out[i], 5000);
    }
}
