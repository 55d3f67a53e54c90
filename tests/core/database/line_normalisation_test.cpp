/*
 * Checks where NormaliseSeparator puts "//" into a line: at a backslash pair even if "//" is
 * already there, otherwise at the first blank of a line without "//".
 */
#include "core/database/line_normalisation.h"

#include <gtest/gtest.h>

namespace velotrap {
namespace {

TEST(NormaliseSeparator, PutsTheCommentSeparatorInPlace) {
    const std::pair<const char*, const char*> cases[] = {
        {"a b c", "a // b c"},
        {" lead", " // lead"},
        {"a//b c", "a//b c"},
        {"a\tb", "a\tb"},
        {"plain", "plain"},
        {"", ""},
        {"x\\\\y z", "x\\//\\\\y z"},
        {"x\\\\\\\\y", "x\\//\\\\\\\\y"},
        {"r//c\\\\d", "r//c\\//\\\\d"},
        {"a\\b c", "a\\b // c"},
    };
    // Shared by the cases, so text left over from one must not show in the next.
    std::string scratch;
    for (const auto& [line, normalised] : cases) {
        EXPECT_EQ(NormaliseSeparator(line, scratch), normalised) << line;
    }
}

}  // namespace
}  // namespace velotrap
