/*
 * Checks the placement rules, in twips, on a screen of 15360: an edge outside 0 to 95 % becomes 0,
 * an extent is held between 2000 and 95 %, and at shut-down a full-screen extent shrinks while one
 * twip less is kept.
 */
#include "app/main_placement.h"

#include <gtest/gtest.h>

namespace {

constexpr int kScreenTwips = 15360; // 95 % is 14592

TEST(MainPlacement, EdgesOutsideTheScreenBecomeZero) {
    const struct {
        int edge, expected;
    } cases[] = {{-500, 0}, {-1, 0}, {0, 0}, {45, 45}, {14592, 14592}, {14593, 0}, {15000, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(corrected_edge(c.edge, kScreenTwips), c.expected) << c.edge;
}

TEST(MainPlacement, ExtentsStayBetween2000And95Percent) {
    const struct {
        int extent, expected;
    } cases[] = {{1500, 2000},   {1999, 2000},   {2000, 2000},  {12200, 12200},
                 {14592, 14592}, {14593, 14592}, {20000, 14592}};
    for (const auto& c : cases)
        EXPECT_EQ(corrected_extent(c.extent, kScreenTwips), c.expected) << c.extent;
    // The limit follows the screen passed in: 95 % of 9000 is 8550.
    EXPECT_EQ(corrected_extent(9000, 9000), 8550);
}

TEST(MainPlacement, OnlyAFullScreenExtentShrinksAtShutDown) {
    EXPECT_EQ(extent_to_save(kScreenTwips, kScreenTwips), 14592);
    EXPECT_EQ(extent_to_save(kScreenTwips - 1, kScreenTwips), kScreenTwips - 1);
    EXPECT_EQ(extent_to_save(12200, kScreenTwips), 12200);
}

} // namespace
