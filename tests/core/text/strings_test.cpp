/*
 * Checks splitting, trimming and case changes on byte strings by comparing whole results with
 * expected ones. Splitting runs from a table in one loop, while the other two are checked
 * directly, with bytes above 127 included to show that they pass through unchanged.
 */
#include "core/text/strings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velotrap {
namespace {

using Pieces = std::vector<std::string_view>;

struct SplitCase {
    std::string text;
    std::string separator;
    Pieces pieces;
};

TEST(SplitView, CutsAtEverySeparatorAndDropsOnlyATrailingEmptyPiece) {
    // The search for a separator goes left to right without stepping back: "a///b" cut by "//"
    // gives "a" and "/b". An empty separator leaves the text whole.
    const SplitCase cases[] = {
        {"a,,b", ",", {"a", "", "b"}},
        {",a", ",", {"", "a"}},
        {"a,b,", ",", {"a", "b"}},
        {",", ",", {""}},
        {",,", ",", {"", ""}},
        {"abc", ",", {"abc"}},
        {"", ",", {}},
        {"x---y", "---", {"x", "y"}},
        {"---", "---", {""}},
        {"a--b", "---", {"a--b"}},
        {"a//b//c", "//", {"a", "b", "c"}},
        {"a///b", "//", {"a", "/b"}},
        {"abc", "", {"abc"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SplitView(c.text, c.separator), c.pieces)
            << '"' << c.text << "\" by " << c.separator;
    }
}

TEST(Trim, RemovesControlCharactersAndBlanksFromBothEndsOnly) {
    EXPECT_EQ(Trim(" \t\r\na b\x01\x1f "), "a b");
    EXPECT_EQ(Trim("   "), "");
    EXPECT_EQ(Trim(""), "");
    // Code page 1251 letters are above 127 and must not be taken for control characters.
    EXPECT_EQ(Trim("\xC0 \xFF"), "\xC0 \xFF");
}

TEST(LetterCase, ChangesOnlyLatinLetters) {
    EXPECT_EQ(LowerAscii("Skorost'_NA_Otrezke5\xC0"), "skorost'_na_otrezke5\xC0");
    EXPECT_EQ(UpperAscii("RedLightOnly110\xE0"), "REDLIGHTONLY110\xE0");
}

}  // namespace
}  // namespace velotrap
