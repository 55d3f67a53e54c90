#include "core/io/file_bytes.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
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

// A file that holds more than its reported size, as one that grows while it is read: the
// kernel's files report no size at all. Every byte must be kept as the buffer grows.
TEST(ReadTextFile, KeepsEveryByteOfAFileLongerThanItsReportedSize) {
    const std::filesystem::path file = "/proc/version";
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        GTEST_SKIP() << "no " << file;
    }
    const std::string expected{std::istreambuf_iterator<char>(in), {}};
    ASSERT_GT(expected.size(), 1u);
    ASSERT_EQ(std::filesystem::file_size(file), 0u);
    EXPECT_EQ(TextOf(ReadTextFile(file)), expected);
    EXPECT_EQ(TryReadFileBytes(file), expected);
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
