/*
 * Checks how command line words become the options of a run, without starting the program.
 * ParseCategories turns a list into one tick for each category row, and ParseOptions fills the
 * remaining settings and takes the one free word as the database. Input that cannot be followed
 * throws UsageError, so the tests compare returned values for good input and expect the exception
 * for bad.
 */
#include "cli/options.h"

#include <gtest/gtest.h>

namespace velotrap::cli {
namespace {

using Ticks = std::array<bool, kCategoryCount>;

// Builds the expected ticks from row numbers: Only({0, 10}) ticks the first and the last of the
// eleven rows. A row named twice is simply set twice.
Ticks Only(std::initializer_list<std::size_t> rows) {
    Ticks ticks{};
    for (const auto row : rows) {
        ticks[row] = true;
    }
    return ticks;
}

TEST(ParseCategories, TakesIndexesNamesAndAll) {
    Ticks all;
    all.fill(true);
    EXPECT_EQ(ParseCategories("all"), all);
    EXPECT_EQ(ParseCategories("ALL"), all);
    EXPECT_EQ(ParseCategories("0,10"), Only({0, 10}));
    EXPECT_EQ(ParseCategories("RedLightOnly,crossroad,5"), Only({2, 9, 5}));
    EXPECT_EQ(ParseCategories("speed,speed"), Only({5}));
    EXPECT_EQ(ParseCategories("badroad, hump"), Only({6, 7}));
    // "07x" must not pass as 7, and "redlights" is no category name. An empty item is refused at
    // the start or in the middle, yet the one after a trailing comma is dropped, so "radar," is
    // handled apart.
    for (const char* list : {"", ",", "11", "-1", "radar,", "radar,,hump", "07x", "redlights"}) {
        if (std::string(list) == "radar,") {
            EXPECT_EQ(ParseCategories(list), Only({0})) << "a trailing comma adds nothing";
            continue;
        }
        EXPECT_THROW(ParseCategories(list), UsageError) << '"' << list << '"';
    }
}

TEST(ParseOptions, ReadsEveryOption) {
    // Values are given both as a separate word and after an equals sign, and "Russian" is
    // capitalized to show that case does not matter.
    const auto options =
        ParseOptions({"--out", "o", "--categories=radar", "--comment", "Russian", "--readmit",
                      "--icons", "--sound", "--resources", "r", "--summary", "--rejected=x.txt",
                      "--no-export", "--quiet", "db.txt"});
    EXPECT_EQ(options.database, "db.txt");
    EXPECT_EQ(options.out, std::filesystem::path("o"));
    EXPECT_EQ(options.categories, Only({0}));
    EXPECT_EQ(options.comment, CommentMode::Russian);
    EXPECT_TRUE(options.readmit && options.icons && options.sound && options.summary &&
                options.noExport && options.quiet);
    EXPECT_EQ(options.resources, std::filesystem::path("r"));
    EXPECT_EQ(options.rejected, std::filesystem::path("x.txt"));

    // After "--" a word beginning with dashes is taken as the database. With nothing else given,
    // the defaults show: every category, transliterated comments, no output folder.
    const auto defaults = ParseOptions({"--", "--odd-name.txt"});
    EXPECT_EQ(defaults.database, "--odd-name.txt");
    EXPECT_EQ(defaults.comment, CommentMode::Translit);
    EXPECT_FALSE(defaults.out);
    Ticks all;
    all.fill(true);
    EXPECT_EQ(defaults.categories, all);
}

TEST(ParseOptions, ReadsTheEncoding) {
    EXPECT_EQ(ParseOptions({"db"}).encoding, TextEncoding::Auto);
    const std::pair<const char*, TextEncoding> cases[] = {
        {"auto", TextEncoding::Auto},
        {"cp1251", TextEncoding::Cp1251},
        {"utf-8", TextEncoding::Utf8},
        {"UTF-8", TextEncoding::Utf8},
    };
    for (const auto& [name, encoding] : cases) {
        EXPECT_EQ(ParseOptions({"--encoding", name, "db"}).encoding, encoding) << name;
        EXPECT_EQ(ParseOptions({std::string("--encoding=") + name, "db"}).encoding, encoding)
            << name;
    }
    // Only the exact names count, apart from case: "utf8" without its hyphen is refused.
    for (const char* name : {"", "utf8", "koi8-r", "cp1252"}) {
        EXPECT_THROW(ParseOptions({"--encoding", name, "db"}), UsageError) << name;
    }
    EXPECT_THROW(ParseOptions({"db", "--encoding"}), UsageError);
}

TEST(ParseOptions, RefusesWhatItCannotFollow) {
    // A switch such as --quiet takes no value, and an empty one after --out= is no folder.
    const std::vector<std::vector<std::string>> cases = {
        {},           {"a", "b"},          {"--out"}, {"--out=", "db"}, {"--comment", "de", "db"},
        {"-x", "db"}, {"--quiet=1", "db"},
    };
    for (const auto& arguments : cases) {
        EXPECT_THROW(ParseOptions(arguments), UsageError) << ::testing::PrintToString(arguments);
    }
    // Help and version need no database, unlike an ordinary run.
    EXPECT_TRUE(ParseOptions({"--help"}).help);
    EXPECT_TRUE(ParseOptions({"--version"}).version);
    EXPECT_FALSE(ParseOptions({"db"}).version);
}

}  // namespace
}  // namespace velotrap::cli
