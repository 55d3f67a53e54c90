#include "core/text/cp1251.h"

#include <gtest/gtest.h>

namespace velotrap {
namespace {

TEST(Cp1251, ConvertsLettersBothWays) {
    EXPECT_EQ(Utf8ToCp1251("Радар"), "\xD0\xE0\xE4\xE0\xF0");
    EXPECT_EQ(Utf8ToCp1251("ёЁ№"), "\xB8\xA8\xB9");
    EXPECT_EQ(Cp1251ToUtf8("\xCD\xE5\xF2 ---"), "Нет ---");
}

// The round trip of every byte is checked with the database conversion in text_encoding_test.

TEST(Cp1251, UnmappableAndMalformedInputBecomesQuestionMarks) {
    EXPECT_EQ(Utf8ToCp1251("日本"), "??");
    EXPECT_EQ(Utf8ToCp1251("a\xFF"
                           "b"),
              "a?b");
    EXPECT_EQ(Utf8ToCp1251("\xD0"), "?");  // cut off in the middle of a character
    EXPECT_EQ(Utf8ToCp1251("😀"), "?");
    EXPECT_EQ(Utf8ToCp1251("\xE2\x82x"), "?x");  // one "?" for the whole cut-off sequence
    EXPECT_EQ(Utf8ToCp1251("\xC0\x80"), "??");   // an overlong form is no character
}

}  // namespace
}  // namespace velotrap
