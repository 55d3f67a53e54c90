#include "core/io/file_bytes.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "core/error.h"
#include "core/io/text_chunk_reader.h"
#include "support/temp_dir.h"

namespace velotrap {
namespace {

using namespace std::string_literals;

std::string TextOf(const FileContents& contents) {
    return {contents.block.data(), contents.size};
}

std::string ReadError(const std::filesystem::path& path,
                      std::size_t maxBytes = static_cast<std::size_t>(-1) / 2) {
    try {
        ReadTextFile(path, maxBytes);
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

// Large files are read a piece at a time; the text ends at the first NUL wherever it lies, in
// the first piece, in a later one or on the border between two.
TEST(ReadTextFile, FindsTheFirstNulInAnyPieceOfALargeFile) {
    testing::TempDir dir;
    constexpr std::size_t kMiB = std::size_t{1} << 20;
    std::string bytes(10 * kMiB, 'a');
    for (std::size_t i = 0; i < bytes.size(); i += 97) {
        bytes[i] = '\n';
    }
    for (const std::size_t nul : {std::size_t{5}, 4 * kMiB - 1, 4 * kMiB, 5 * kMiB + 7}) {
        std::string withNul = bytes;
        withNul[nul] = '\0';
        withNul[nul + 3] = '\0';
        testing::WriteFile(dir / "large.txt", withNul);
        const FileContents contents = ReadTextFile(dir / "large.txt");
        ASSERT_EQ(contents.size, nul);
        EXPECT_EQ(TextOf(contents), bytes.substr(0, nul));
    }
    testing::WriteFile(dir / "large.txt", bytes);
    EXPECT_EQ(TextOf(ReadTextFile(dir / "large.txt")), bytes);
}

// A file larger than the limit is refused by its size before it is read: a sparse file, all
// NUL bytes, would otherwise read at once as an empty text. A file within the limit is read.
TEST(ReadTextFile, RefusesAFileLargerThanTheLimitByItsSize) {
    testing::TempDir dir;
    const auto sparse = dir / "sparse.txt";
    testing::WriteFile(sparse, "");
    std::filesystem::resize_file(sparse, std::size_t{4} << 20);
    const std::string tooLarge = "Cannot open file \"" + sparse.string() + "\". File too large";
    EXPECT_EQ(ReadError(sparse, (std::size_t{4} << 20) - 1), tooLarge);
    EXPECT_EQ(ReadError(sparse, std::size_t{4} << 20), "no error");
    EXPECT_EQ(ReadTextFile(sparse, std::size_t{4} << 20).size, 0u);
    try {
        TextChunkReader reader(sparse, (std::size_t{4} << 20) - 1);
        ADD_FAILURE() << "the chunk reader took a file larger than its limit";
    } catch (const Error& error) {
        EXPECT_EQ(std::string(error.what()), tooLarge);
    }
    TextChunkReader reader(sparse, std::size_t{4} << 20);
    std::string_view chunk;
    EXPECT_FALSE(reader.Next(chunk)) << "a text that ends at its first byte";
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
