#include "core/text/strings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velotrap {
namespace {

using Pieces = std::vector<std::string>;

struct SplitCase {
    std::string text;
    std::string separator;
    Pieces pieces;
};

TEST(Split, CutsAtEverySeparatorAndDropsOnlyATrailingEmptyPiece) {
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
        EXPECT_EQ(Split(c.text, c.separator), c.pieces) << '"' << c.text << "\" by " << c.separator;
    }
}

struct ReplaceCase {
    std::string text;
    std::string searched;
    std::string replacement;
    std::string result;
};

TEST(ReplaceAll, ReplacesEveryOccurrence) {
    const ReplaceCase cases[] = {
        {"a,b,,c", ",", " ", "a b  c"},
        {"no commas", ",", " ", "no commas"},
        {"abc", "", "x", "abc"},
        {"", ",", " ", ""},
        {"a--b----c", "--", "-", "a-b-c"},
        // Searching again from the start finds occurrences the replacement forms with the text
        // in front of it.
        {"aabb", "ab", "", ""},
        {"abb", "ab", "a", "a"},
        // A replacement holding the searched text is not searched again, so this ends.
        {"a,b", ",", ",,", "a,,b"},
        {"xyx", "x", "xx", "xxyxx"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReplaceAll(c.text, c.searched, c.replacement), c.result)
            << '"' << c.text << "\" " << c.searched << " -> " << c.replacement;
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
