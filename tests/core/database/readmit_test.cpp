/*
 * These tests check how rejected database lines are put back into the categories. LoadRejected
 * writes a small database file, has a WorkingState load it and makes sure every record landed in
 * the rejected list. Readmit then takes positions in that list and a comment mode, files the lines
 * it can under their category and removes the given ones from the list. The tests compare the
 * category lines, the summary cells and what is left in the list.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/database/working_state.h"
#include "core/error.h"
#include "core/text/cp1251.h"
#include "support/line_lists.h"
#include "support/temp_dir.h"

namespace velotrap {
namespace {

using Lines = std::vector<std::string>;

class ReadmitTest : public ::testing::Test {
protected:
    // The final check matters to the callers: it proves that the positions they give Readmit are
    // positions in `rejected`.
    void LoadRejected(const Lines& rejected) {
        std::string bytes = "IDX,X,Y,TYPE,SPEED,DIRTYPE,DIRECTION\r\n";
        for (const auto& line : rejected) {
            bytes += line + "\r\n";
        }
        testing::WriteFile(dir / "db.txt", bytes);
        state.Load(dir / "db.txt", {});
        ASSERT_EQ(testing::LinesOf(state.RejectedLines()), rejected);
    }

    // Must stay above `state`, which is built from its path. Members are destroyed in reverse
    // order, so the state goes before the folder.
    testing::TempDir dir;
    WorkingState state{dir.path()};
};

TEST_F(ReadmitTest, OneLineIsConvertedWithTheFixedCommentAndLeavesTheList) {
    LoadRejected({"1,1,2,3,60,0,0", "1,1,2,4,40,0,0"});
    // Position 1 is the line of type 4 and speed 40. Types count from 1 and category rows from 0,
    // so it lands in row 3.
    state.Readmit({1}, CommentMode::Russian);
    EXPECT_EQ(testing::LinesOf(state.CategoryLines(3)),
              Lines{Utf8ToCp1251("1,2,Нет комментария@40,\"[Нет комментария]\"")});
    EXPECT_EQ(testing::LinesOf(state.RejectedLines()), Lines{"1,1,2,3,60,0,0"});
    state.Readmit({0}, CommentMode::Translit);
    EXPECT_EQ(testing::LinesOf(state.CategoryLines(2)),
              Lines{"1,2,Net kommentariya@60,\"[Net kommentariya]\""});
    EXPECT_TRUE(state.RejectedLines().empty());
}

TEST_F(ReadmitTest, OnlyLinesOfSevenFieldsAreFiledButAllLeave) {
    const Lines rejected = {
        "1,1,2,1,60,0",          // six fields
        "1,1,2,1,60,0,",         // still six
        "1,1,2,1,60,0,,",        // seven, the last empty
        "1,1,2,1,60,0,0//",      // the // stays in the unused seventh field
        "\t1,1,2,1,60,0,0\t\t",  // trimmed first
        "1,1,2,1,x,0,0",         // speed no integer text
        "1,1,2,99,60,0,0",       // type code without a row
    };
    LoadRejected(rejected);
    state.Readmit({0, 1, 2, 3, 4, 5, 6}, CommentMode::Russian);
    EXPECT_EQ(state.CategoryLines(0).size(), 3u);
    EXPECT_EQ(state.GetSummary().CellText(0, 6), "3");
    EXPECT_TRUE(state.RejectedLines().empty());
}

TEST_F(ReadmitTest, SeveralLinesAreFiledInListOrderWhateverOrderTheyAreGiven) {
    LoadRejected({"1,1,2,1,60,0,0", "keep", "2,3,4,1,60,0,0", "3,5,6,1,90,0,0"});
    int refreshes = 0;
    state.GetSummary().SetChangedHandler([&] { ++refreshes; });
    // Position 3 is given twice but filed once, and the order becomes 0, 2, 3. Position 1, "keep",
    // stays. The whole batch costs one redraw.
    state.Readmit({3, 0, 2, 3}, CommentMode::Translit);
    EXPECT_EQ(refreshes, 1);
    const Lines lines = testing::LinesOf(state.CategoryLines(0));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].substr(0, 4), "1,2,");
    EXPECT_EQ(lines[1].substr(0, 4), "3,4,");
    EXPECT_EQ(lines[2].substr(0, 4), "5,6,");
    EXPECT_EQ(testing::LinesOf(state.RejectedLines()), Lines{"keep"});
    EXPECT_EQ(state.GetSummary().CellText(0, 0), "3");
    EXPECT_EQ(state.GetSummary().CellText(0, 9), "1");
}

TEST_F(ReadmitTest, NothingSelectedOrOutOfRangeDoesNothing) {
    LoadRejected({"1,1,2,1,60,0,0"});
    state.Readmit({}, CommentMode::Russian);
    state.Readmit({5}, CommentMode::Russian);
    EXPECT_EQ(state.RejectedLines().size(), 1u);
    EXPECT_TRUE(state.CategoryLines(0).empty());
}

// The first line is filed before the second throws, and the third is not reached. Lines leave the
// list only after the whole batch has gone through, so all three remain, the filed one too. The
// redraw suspension ends even when the error passes through.
TEST_F(ReadmitTest, ConversionErrorEndsItAndNoLineLeaves) {
    LoadRejected({"1,1,2,1,60,0,0", "1,1,2,x,60,0,0", "1,1,2,2,60,0,0"});
    try {
        state.Readmit({0, 1, 2}, CommentMode::Russian);
        FAIL() << "no error";
    } catch (const ConversionError& error) {
        EXPECT_STREQ(error.what(), "'x' is not a valid integer value");
    }
    EXPECT_EQ(state.CategoryLines(0).size(), 1u);
    EXPECT_TRUE(state.CategoryLines(1).empty());
    EXPECT_EQ(state.RejectedLines().size(), 3u);
    EXPECT_FALSE(state.GetSummary().Suspended());

    // A type that is no integer throws, unlike a speed that is none, which just leaves the line
    // unfiled.
    EXPECT_THROW(state.Readmit({1}, CommentMode::Russian), ConversionError);
    EXPECT_EQ(state.RejectedLines().size(), 3u) << "a single failing line stays too";
}

}  // namespace
}  // namespace velotrap
