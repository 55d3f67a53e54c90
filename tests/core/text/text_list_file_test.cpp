/*
 * Checks the cutting of bytes into lines and the saving of lines to disk, including the errors
 * raised when a file cannot be created or written. Reading goes through a cursor over bytes in
 * memory; saving is checked by reading the file back.
 */
#include "core/text/text_list_file.h"

#include <gtest/gtest.h>

#include "core/error.h"
#include "support/temp_dir.h"

namespace velotrap {
namespace {

using Lines = std::vector<std::string>;

Lines CutLines(std::string_view bytes) {
    Lines lines;
    TextLineCursor cursor(bytes);
    for (std::string_view line; cursor.Next(line);) {
        lines.emplace_back(line);
    }
    return lines;
}

TEST(TextListFile, CutsLinesAtEveryKindOfLineEnd) {
    // "\r\n" is one line end but "\n\r" is two, hence the empty line in "a\n\rb". A NUL ends the
    // text. The explicit lengths keep it in the string, which would otherwise stop there.
    const std::pair<std::string, Lines> cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\n", {"a"}},
        {"a\r\nb", {"a", "b"}},
        {"a\nb\n", {"a", "b"}},
        {"a\rb\r", {"a", "b"}},
        {"a\n\rb", {"a", "", "b"}},
        {"a\r\r\nb", {"a", "", "b"}},
        {"\r\n", {""}},
        {"\r\n\r\n", {"", ""}},
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"a\tb \r\n", {"a\tb "}},
        {std::string("a\r\nb\0c\r\nd", 9), {"a", "b"}},
        {std::string("\0abc", 4), {}},
        {std::string("a\r\n\0", 4), {"a"}},
    };
    for (const auto& [bytes, lines] : cases) {
        EXPECT_EQ(CutLines(bytes), lines);
    }
}

TEST(TextListFile, SavesEveryLineWithCrLf) {
    testing::TempDir dir;
    const auto path = dir / "list.txt";
    const Lines lines = {"first", "", "\xD0\xE0\xE4\xE0\xF0"};
    SaveTextLines(path, lines);
    EXPECT_EQ(testing::ReadFile(path), "first\r\n\r\n\xD0\xE0\xE4\xE0\xF0\r\n");

    // Saving over the file written above shows that the earlier content is replaced.
    SaveTextLines(path, {});
    EXPECT_EQ(testing::ReadFile(path), "");
}

TEST(TextListFile, ReportsFilesThatCannotBeCreated) {
    testing::TempDir dir;
    const auto nowhere = dir / "no-such-folder" / "list.txt";
    try {
        SaveTextLines(nowhere, {"a"});
        FAIL() << "no error";
    } catch (const Error& error) {
        EXPECT_EQ(std::string(error.what()),
                  "Cannot create file \"" + nowhere.string() + "\". No such file or directory");
    }
}

TEST(TextListFile, ReportsAFullDisk) {
    if (!std::filesystem::exists("/dev/full")) {
        GTEST_SKIP() << "no /dev/full here";
    }
    try {
        // About 4.4 MB (100000 lines of 44 bytes with their ends) forces real writes, which
        // /dev/full refuses although it opens normally.
        SaveTextLines("/dev/full", Lines(100000, "a line long enough to fill a buffer or two"));
        FAIL() << "no error";
    } catch (const Error& error) {
        EXPECT_STREQ(error.what(), "Stream write error");
    }
}

}  // namespace
}  // namespace velotrap
