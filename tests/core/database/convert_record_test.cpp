/*
 * Feeds single records and their comments to WorkingState::ConvertRecord and checks the line filed
 * under a category row and the cells of the summary. A record's second and third fields become the
 * coordinates, the fourth picks the row and the fifth gives the speed, whose number picks a
 * summary column. The speed is judged before the type code, which decides the outcome for bad
 * input: an unreadable speed leaves everything untouched, an unreadable type code throws, and a
 * type code without a row files nothing but still rewrites the count cells.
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

// Literals here are UTF-8, while comments and filed lines hold code page 1251 bytes, so Cyrillic
// text has to be converted on both sides.
std::string W(const std::string& utf8) {
    return Utf8ToCp1251(utf8);
}

class ConvertRecordTest : public ::testing::Test {
protected:
    std::vector<std::string> Lines(std::size_t row) const {
        return testing::LinesOf(state.CategoryLines(row));
    }
    std::size_t TotalLines() const {
        std::size_t total = 0;
        for (std::size_t row = 0; row < kCategoryCount; ++row) {
            total += state.CategoryLines(row).size();
        }
        return total;
    }

    // Declared before state, which is built from its path; members are constructed in this order
    // and destroyed in reverse.
    testing::TempDir dir;
    WorkingState state{dir.path()};
};

TEST_F(ConvertRecordTest, BuildsThePoiLineOfTheExample) {
    state.ConvertRecord("17,37.62,55.75,2,60,0,0", "Cam --- Main st, 5", CommentMode::Russian);
    // Type 2 lands in row 1. The name is the comment up to "---", so it keeps the blank before
    // "@60"; the comma after "st" becomes a blank, which leaves two in a row.
    EXPECT_EQ(Lines(1), std::vector<std::string>{"37.62,55.75,Cam @60,\"[Cam --- Main st  5]\""});
    const Summary& summary = state.GetSummary();
    EXPECT_EQ(summary.CellText(1, 0), "1");
    EXPECT_EQ(summary.CellText(1, 6), "1");  // the column "60"
    for (std::size_t row = 0; row < kCategoryCount; ++row) {
        EXPECT_FALSE(summary.CellEmpty(row, 0)) << "every count cell is written";
    }
    EXPECT_EQ(summary.CellText(0, 0), "0");
}

struct PoiCase {
    const char* name;
    std::string record;
    std::string comment;
    CommentMode mode;
    std::size_t row;
    std::string line;
};

TEST_F(ConvertRecordTest, BuildsNamesAndCommentsInBothModes) {
    // Types 1 to 5 go to rows 0 to 4 and types 101 to 106 to rows 5 to 10. Hexadecimal codes count
    // as numbers: 0x65 is 101, thus row 5.
    const PoiCase cases[] = {
        {"empty comment gets the placeholder", "1,1,2,1,60,0,0", "", CommentMode::Russian, 0,
         W("1,2,Нет комментария @60,\"[Нет комментария ---]\"")},
        {"placeholder transliterated", "1,1,2,1,60,0,0", "", CommentMode::Translit, 0,
         "1,2,Net kommentariya @60,\"[Net kommentariya ---]\""},
        {"comment beginning with ---", "1,1,2,3,40,0,0", "---x", CommentMode::Russian, 2,
         "1,2,@40,\"[---x]\""},
        {"name ends at the first ---", "1,1,2,4,40,0,0", "a---b---c", CommentMode::Russian, 3,
         "1,2,a@40,\"[a---b---c]\""},
        {"@ in the comment", "1,1,2,5,90,0,0", "a@b", CommentMode::Russian, 4,
         "1,2,a@b@90,\"[a@b]\""},
        {"commas become blanks in name and comment", "1,1,2,106,5,0,0", "a,b---c,d",
         CommentMode::Russian, 10, "1,2,a b@5,\"[a b---c d]\""},
        {"quotes and brackets are copied", "1,1,2,104,5,0,0", "\"[x]\"", CommentMode::Russian, 8,
         "1,2,\"[x]\"@5,\"[\"[x]\"]\""},
        {"translit of name and comment", "1,1,2,106,20,0,0", W("Щука---Ёж"), CommentMode::Translit,
         10, "1,2,Shchuka@20,\"[Shchuka---Yozh]\""},
        {"russian keeps code page 1251 bytes", "1,1,2,102,20,0,0", W("Щука"), CommentMode::Russian,
         6, W("1,2,Щука@20,\"[Щука]\"")},
        {"speed text is kept as written", "1,1,2,101, 60,0,0", "z", CommentMode::Russian, 5,
         "1,2,z@ 60,\"[z]\""},
        {"hex type code", "1,1,2,0x65,$3C,0,0", "z", CommentMode::Russian, 5, "1,2,z@$3C,\"[z]\""},
        {"five fields are enough", "1,1,2,103,+60", "z", CommentMode::Russian, 7,
         "1,2,z@+60,\"[z]\""},
        {"fields beyond the fifth are not looked at", "1,1,2,105,060,x,y,z,,", "z",
         CommentMode::Russian, 9, "1,2,z@060,\"[z]\""},
        {"empty coordinates are copied", "1,,,1,10", "z", CommentMode::Russian, 0,
         ",,z@10,\"[z]\""},
    };
    for (const auto& c : cases) {
        // Several cases share a row, so each gets a state of its own; otherwise the size of 1 and
        // index 0 would not hold.
        WorkingState fresh(dir.path());
        fresh.ConvertRecord(c.record, c.comment, c.mode);
        ASSERT_EQ(fresh.CategoryLines(c.row).size(), 1u) << c.name;
        EXPECT_EQ(fresh.CategoryLines(c.row)[0], c.line) << c.name;
    }
}

TEST_F(ConvertRecordTest, IgnoresRecordsItCannotRead) {
    const char* const records[] = {
        "",                 // empty record
        "1,2,3,1",          // four fields
        "1,2,3,1,",         // a trailing comma adds no field
        "1,2,3,1,60 ",      // speed with a trailing blank
        "1,2,3,1,sixty",    // speed no integer text
        "1,2,3,1,,0,0",     // empty speed
        "1,2,3,x,60 ,0,0",  // a bad speed wins over a bad type code: no error
    };
    for (const char* record : records) {
        state.ConvertRecord(record, "c", CommentMode::Russian);
        EXPECT_EQ(TotalLines(), 0u) << record;
        // An empty cell differs from "0": it shows that the call ended before the count cells were
        // written.
        EXPECT_TRUE(state.GetSummary().CellEmpty(0, 0)) << "count cells untouched for " << record;
    }
}

TEST_F(ConvertRecordTest, TypeCodesWithoutARowFileNothingButRewriteTheCountCells) {
    // 0, 6, 100 and 107 sit just outside the two ranges that have rows; $7FFFFFFF is the largest
    // signed 32-bit value.
    for (const char* code : {"0", "6", "100", "107", "127", "128", "-1", "-127", "$7FFFFFFF"}) {
        state.ConvertRecord(std::string("1,2,3,") + code + ",60", "c", CommentMode::Russian);
    }
    EXPECT_EQ(TotalLines(), 0u);
    for (std::size_t row = 0; row < kCategoryCount; ++row) {
        EXPECT_EQ(state.GetSummary().CellText(row, 0), "0");
        EXPECT_TRUE(state.GetSummary().CellEmpty(row, 6));
    }
}

TEST_F(ConvertRecordTest, TypeCodeThatIsNoIntegerTextRaisesTheConversionError) {
    // One good record goes first, so the checks after the loop can tell that failed calls neither
    // add to nor clear what was filed.
    state.ConvertRecord("1,2,3,1,60", "c", CommentMode::Russian);
    for (const std::string code : {"1 ", "radar", "", "1.0"}) {
        try {
            state.ConvertRecord("1,2,3," + code + ",60", "c", CommentMode::Russian);
            FAIL() << "no error for '" << code << "'";
        } catch (const ConversionError& error) {
            EXPECT_EQ(std::string(error.what()), "'" + code + "' is not a valid integer value");
        }
    }
    EXPECT_EQ(TotalLines(), 1u);
    EXPECT_EQ(state.GetSummary().CellText(0, 0), "1");
    EXPECT_EQ(state.GetSummary().CellText(0, 6), "1");
}

TEST_F(ConvertRecordTest, SpeedsWithoutAColumnCountOnlyInTheCountCell) {
    // All six are readable integers, so each is filed and counted, though none of them has a
    // column among cells 1 to 10.
    for (const char* speed : {"0", "30", "100", "120", "-1", "$FFFFFFFF"}) {
        state.ConvertRecord(std::string("1,2,3,103,") + speed, "c", CommentMode::Russian);
    }
    EXPECT_EQ(state.GetSummary().CellText(7, 0), "6");
    for (std::size_t cell = 1; cell <= 10; ++cell) {
        EXPECT_TRUE(state.GetSummary().CellEmpty(7, cell)) << "cell " << cell;
    }
}

TEST_F(ConvertRecordTest, SpeedColumnFollowsTheNumberAndTheLineKeepsTheText) {
    // Each text means 60 ($3C is 3 * 16 + 12), so cell 6 reaches 5. A leading blank is accepted
    // here, whereas a trailing one gets the record ignored.
    for (const char* speed : {"60", "060", "+60", "$3C", " 60"}) {
        state.ConvertRecord(std::string("1,2,3,103,") + speed, "c", CommentMode::Russian);
    }
    EXPECT_EQ(state.GetSummary().CellText(7, 6), "5");
    EXPECT_EQ(state.CategoryLines(7)[4], "2,3,c@ 60,\"[c]\"");
}

TEST_F(ConvertRecordTest, TheSameRecordTwiceIsFiledAndCountedTwice) {
    state.ConvertRecord("1,2,3,103,60", "c", CommentMode::Russian);
    state.ConvertRecord("1,2,3,103,60", "c", CommentMode::Russian);
    // Filing does not look for duplicates, so both the lines and the counts grow.
    EXPECT_EQ(Lines(7), (std::vector<std::string>{"2,3,c@60,\"[c]\"", "2,3,c@60,\"[c]\""}));
    EXPECT_EQ(state.GetSummary().CellText(7, 6), "2");
    EXPECT_EQ(state.GetSummary().CellText(7, 0), "2");
}

}  // namespace
}  // namespace velotrap
