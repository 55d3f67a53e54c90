#include "core/io/file_bytes.h"

#include <gtest/gtest.h>

#include <string>

#include "core/error.h"
#include "support/temp_dir.h"

namespace velotrap {
namespace {

using namespace std::string_literals;

std::string TextOf(const FileContents& contents) {
    return {contents.block.data(), contents.size};
}

std::string ReadError(const std::filesystem::path& path) {
    try {
        ReadTextFile(path);
    } catch (const Error& error) {
        return error.what();
    }
    return "no error";
}

TEST(ReadTextFile, ReadsTheTextUpToItsFirstNul) {
    testing::TempDir dir;
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"a\r\nb", "a\r\nb"},
        {"a\r\n\0b"s, "a\r\n"},
        {"\0abc"s, ""},
    };
    for (const auto& [bytes, text] : cases) {
        testing::WriteFile(dir / "text.txt", bytes);
        EXPECT_EQ(TextOf(ReadTextFile(dir / "text.txt")), text);
    }
}

TEST(ReadTextFile, NamesTheFileAndTheReasonItCannotBeRead) {
    testing::TempDir dir;
    const auto missing = dir / "missing.txt";
    EXPECT_EQ(ReadError(missing),
              "Cannot open file \"" + missing.string() + "\". No such file or directory");
    EXPECT_EQ(ReadError(dir.path()),
              "Cannot open file \"" + dir.path().string() + "\". Is a directory");
}

}  // namespace
}  // namespace velotrap
