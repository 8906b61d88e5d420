// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/ReferenceTables.h"

#include <gtest/gtest.h>

using namespace tavrix::tables;

namespace {

TEST(ReferenceTables, FeedLineLoss)
{
    EXPECT_EQ(kFeedLineLoss[0][0], "");
    EXPECT_EQ(kFeedLineLoss[0][1], "1.8 MHz");
    EXPECT_EQ(kFeedLineLoss[0][10], "1296 MHz");
    EXPECT_EQ(kFeedLineLoss[1][0], "LDF7-50A");
    EXPECT_EQ(kFeedLineLoss[5][0], "3/4\" CATV"); // with its inch sign
    EXPECT_EQ(kFeedLineLoss[12][10], "10.0");
    EXPECT_EQ(kFeedLineLoss[13][0], "RG-8x");
    EXPECT_EQ(kFeedLineLoss[13][10], "wow");
    EXPECT_EQ(kFeedLineLoss[7][8], "1.3");
}

TEST(ReferenceTables, ResistorColorCodes)
{
    EXPECT_EQ(kResistorColorCodes[0][0], "Color");
    EXPECT_EQ(kResistorColorCodes[0][3], "Mulitplier");
    EXPECT_EQ(kResistorColorCodes[1][4], ""); // black has no tolerance
    for (std::size_t row = 6; row <= 10; ++row)  // nor have green to white
        EXPECT_EQ(kResistorColorCodes[row][4], "") << kResistorColorCodes[row][0];
    for (std::size_t row = 11; row <= 13; ++row) // gold, silver and none give no digits
        for (std::size_t column : {1, 2})
            EXPECT_EQ(kResistorColorCodes[row][column], "") << kResistorColorCodes[row][0];
    EXPECT_EQ(kResistorColorCodes[10][3], "10^9");
    EXPECT_EQ(kResistorColorCodes[13][3], "");
    EXPECT_EQ(kResistorColorCodes[13][4], "20%");
}

TEST(ReferenceTables, GridsAreWrittenHeadersFirst)
{
    const std::vector<Cell> expected{{0, 0}, {1, 0}, {2, 0}, {0, 1}, {0, 2}, {1, 1}, {2, 1}, {1, 2}, {2, 2}};
    EXPECT_EQ(fillOrder(3, 3), expected);
    const auto order = fillOrder(11, 14);
    ASSERT_EQ(order.size(), 154u);
    EXPECT_EQ(order[10], (Cell{10, 0}));
    EXPECT_EQ(order[11], (Cell{0, 1}));
    EXPECT_EQ(order[23], (Cell{0, 13}));
    EXPECT_EQ(order[24], (Cell{1, 1}));
    EXPECT_EQ(order.back(), (Cell{10, 13}));
    EXPECT_TRUE(fillOrder(0, 5).empty());
}

TEST(ReferenceTables, TheNamesakeNoteBreaksItsLinesAfterASpace)
{
    const std::string_view note = kNamesakeNote;
    EXPECT_TRUE(note.starts_with("Ohms law, sometimes more correctly called Ohm's Law, named after Mr. \r\nGeorg Ohm"));
    EXPECT_TRUE(note.ends_with("apply to a.c., d.c. or r.f. (radio frequency)."));
    std::size_t breaks = 0;
    for (std::size_t at = note.find("\r\n"); at != std::string_view::npos; at = note.find("\r\n", at + 2)) {
        ++breaks;
        EXPECT_EQ(note[at - 1], ' ');
    }
    EXPECT_EQ(breaks, 4u);
    EXPECT_EQ(note.find('\n'), note.find("\r\n") + 1); // no bare line feed
}

} // namespace
