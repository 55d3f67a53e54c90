/*
 * These tests cover the summary grid of categories against speed limits. CountSpeed finds the
 * column whose tag equals the speed and raises that row's cell, and SpeedTally gathers such counts
 * to add them in one go. Each change calls the changed handler unless a RedrawSuspension is alive,
 * in which case one call follows when the last of them ends.
 */
#include "core/database/summary.h"

#include <gtest/gtest.h>

#include <climits>
#include <utility>

namespace velotrap {
namespace {

TEST(Summary, ColumnsCarryTheirCaptionsAndTags) {
    const auto& columns = SummaryColumns();
    const char* const captions[] = {"Description", "Count", "5",  "10", "20", "40",
                                    "50",          "60",    "70", "80", "90", "110"};
    // Description and Count hold no speed and share the tag -1. The other tags equal the number in
    // their caption.
    const int tags[] = {-1, -1, 5, 10, 20, 40, 50, 60, 70, 80, 90, 110};
    for (std::size_t i = 0; i < columns.size(); ++i) {
        EXPECT_EQ(columns[i].caption, captions[i]);
        EXPECT_EQ(columns[i].tag, tags[i]);
    }
}

// Cells are numbered without the Description column, so cell 0 is Count and cell 1 is speed 5.
// Speed 60 is column 7 and therefore cell 6.
TEST(Summary, CountSpeedAddsOneToTheCellOfTheSpeedColumn) {
    Summary summary;
    summary.CountSpeed(7, 60);
    EXPECT_EQ(summary.CellText(7, 6), "1");
    summary.CountSpeed(7, 60);
    EXPECT_EQ(summary.CellText(7, 6), "2");
    summary.CountSpeed(0, 110);
    EXPECT_EQ(summary.CellText(0, 10), "1");
    summary.CountSpeed(0, 5);
    EXPECT_EQ(summary.CellText(0, 1), "1");
    // Only an exact tag counts. The list holds neighbours of real tags such as 4, 6, 109 and 111,
    // and both ends of the int range, and none may be rounded to a column.
    for (int speed : {0, 30, 100, 120, 15, 4, 6, 109, 111, -2, INT32_MIN, INT32_MAX}) {
        summary.CountSpeed(3, speed);
    }
    for (std::size_t cell = 0; cell < kCellCount; ++cell) {
        EXPECT_TRUE(summary.CellEmpty(3, cell));
    }
    summary.CountSpeed(4, -1);  // the tag of "Count"
    EXPECT_EQ(summary.CellText(4, 0), "1");
    EXPECT_TRUE(summary.CellEmpty(4, 11));
}

// A tally gives the summary what counting each speed on it would, once.
TEST(Summary, ATallyAddsWhatCountingEachSpeedWould) {
    // Row 3 gets only speeds without a column and must stay empty. Row 7 gets 60 twice, which with
    // the one counted beforehand makes the 3 checked at the end.
    const std::pair<std::size_t, int> cameras[] = {
        {7, 60}, {7, 60},  {0, 110}, {0, 5},   {4, -1}, {2, 90},        {2, 90},        {3, 0},
        {3, 30}, {3, 120}, {3, 4},   {3, 111}, {3, -2}, {3, INT32_MIN}, {3, INT32_MAX}, {10, 10}};
    Summary counted;
    Summary tallied;
    tallied.CountSpeed(7, 60);  // a count from before
    counted.CountSpeed(7, 60);
    SpeedTally tally;
    for (const auto& [row, speed] : cameras) {
        counted.CountSpeed(row, speed);
        tally.Count(row, speed);
    }
    tally.AddTo(tallied);
    tally.AddTo(tallied);  // the second adds nothing: the first took the counts
    for (std::size_t row = 0; row < kCategoryCount; ++row) {
        for (std::size_t cell = 0; cell < kCellCount; ++cell) {
            EXPECT_EQ(tallied.CellText(row, cell), counted.CellText(row, cell))
                << row << " " << cell;
        }
    }
    EXPECT_EQ(tallied.CellText(7, 6), "3");
}

// Row 2 gets a tick, a speed count and a count cell first, so that Reset has one of each to clear.
TEST(Summary, ResetClearsTicksAndCells) {
    Summary summary;
    summary.SetTicked(2, true);
    summary.CountSpeed(2, 50);
    summary.SetCountCells({0, 0, 7});
    summary.Reset();
    EXPECT_FALSE(summary.Ticked(2));
    EXPECT_TRUE(summary.CellEmpty(2, 0));
    EXPECT_TRUE(summary.CellEmpty(2, 5));
    EXPECT_EQ(summary.CellText(2, 5), "");
}

// The first count redraws at once. The two changes under suspension, one inside the inner scope
// and one after it, wait for the outer scope to end and then cause a single redraw, from 1 to 2.
TEST(Summary, NestedSuspensionsRedrawOnceWhenTheOutermostEnds) {
    Summary summary;
    int refreshes = 0;
    summary.SetChangedHandler([&] { ++refreshes; });
    summary.CountSpeed(0, 5);
    EXPECT_EQ(refreshes, 1);
    {
        RedrawSuspension outer(summary);
        {
            RedrawSuspension inner(summary);
            summary.CountSpeed(0, 5);
        }
        summary.SetCountCells({3});
        EXPECT_EQ(refreshes, 1);
    }
    EXPECT_EQ(refreshes, 2);
    { RedrawSuspension quiet(summary); }
    EXPECT_EQ(refreshes, 2) << "no change, no redraw";
}

}  // namespace
}  // namespace velotrap
