/*
 * Checks reading and replacing config.ini on a real file system. Writes go through SetOne, which
 * changes a single setting with EditProfileFile; reads go through ProfileReader, which answers
 * with fallbacks when the file is missing or unreadable. The write tests look at the content and
 * also at the folder listing, so a leftover temporary file counts as a failure. Cases that depend
 * on permissions or resource limits run in a child process as a restricted user.
 */
#include "core/config/profile_file.h"

#include <sys/resource.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "core/error.h"
#include "restricted_run.h"
#include "support/child_process.h"
#include "support/temp_dir.h"

namespace velotrap {
namespace {

namespace fs = std::filesystem;
using testing::GiveToRestrictedUser;
using testing::ListFolder;
using testing::ReadFile;
using testing::RunRestricted;
using testing::TempDir;
using testing::WriteFile;

// One setting written through EditProfileFile, as the connection dialog writes its settings.
void SetOne(const fs::path& file, std::string_view section, std::string_view key,
            std::string_view value) {
    EditProfileFile(file, [&](ProfileText& text) { text.Set(section, key, value); });
}

// The comment line and the CRLF line ends show whether a write keeps the parts it was not asked to
// change.
const std::string kOriginal = "; kept\r\n[common]\r\nuseproxy=0\r\n";

// Turns the outcome into text, so that it can come back from the child process and be compared
// there with the expected message.
std::string WriteAndReport(const fs::path& file, const std::string& useProxy = "1") {
    try {
        SetOne(file, "common", "useproxy", useProxy);
        return "written";
    } catch (const Error& error) {
        return error.what();
    }
}

unsigned Mode(const fs::path& path) {
    struct stat status {};
    EXPECT_EQ(::stat(path.c_str(), &status), 0);
    return status.st_mode & 07777;
}

TEST(ProfileFile, WritesANewFileAndLeavesNothingElse) {
    const TempDir folder;
    const auto file = folder / "config.ini";
    // The second setting joins the existing section, while the third finds no [internet] and adds
    // it at the end.
    SetOne(file, "common", "checkupdate", "1");
    SetOne(file, "common", "useproxy", "0");
    SetOne(file, "internet", "proxy", "");
    EXPECT_EQ(ReadFile(file),
              "[common]\r\ncheckupdate=1\r\nuseproxy=0\r\n[internet]\r\nproxy=\r\n");
    EXPECT_EQ(ListFolder(folder.path()), "config.ini");
}

TEST(ProfileFile, ReaderGivesFallbacksForMissingOrUnreadableFiles) {
    const TempDir folder;
    // Linux lets a folder be opened for reading and fails on the read itself, so this covers a
    // different failure from the missing file. Neither may make the constructor throw.
    fs::create_directory(folder / "config.ini");
    for (const auto& file : {folder / "missing.ini", folder / "config.ini"}) {
        const ProfileReader reader(file);
        EXPECT_EQ(reader.ReadString("internet", "proxy", "none"), "none");
        EXPECT_EQ(reader.ReadInteger("internet", "port", 8080), 8080);
        EXPECT_TRUE(reader.ReadFlag("common", "checkupdate", true));
    }
}

TEST(ProfileFile, KeepsTheFilesPermissions) {
    const TempDir folder;
    const auto file = folder / "config.ini";
    WriteFile(file, kOriginal);
    // 0640 differs from the usual mode of a new file, 0644, so losing the old permissions during
    // the replacement would show.
    fs::permissions(file, static_cast<fs::perms>(0640));
    SetOne(file, "common", "useproxy", "1");
    EXPECT_EQ(Mode(file), 0640U);
}

TEST(ProfileFile, WritesThroughASymbolicLink) {
    const TempDir folder;
    fs::create_directory(folder / "real");
    WriteFile(folder / "real" / "config.ini", kOriginal);
    // The target is relative to the link's own folder. Renaming a new file onto the link would
    // replace the link and leave the real file with the old setting.
    fs::create_symlink("real/config.ini", folder / "config.ini");
    SetOne(folder / "config.ini", "common", "useproxy", "1");
    EXPECT_TRUE(fs::is_symlink(folder / "config.ini"));
    EXPECT_EQ(ReadFile(folder / "real" / "config.ini"), "; kept\r\n[common]\r\nuseproxy=1\r\n");
}

TEST(ProfileFile, MissingFolderCannotBeWritten) {
    const TempDir folder;
    const auto file = folder / "gone" / "config.ini";
    // The missing folder is not created; the message names the file that was to be written.
    EXPECT_EQ(WriteAndReport(file), "Unable to write to " + file.string());
}

TEST(ProfileFile, FolderInTheFilesPlaceIsLeftAlone) {
    const TempDir folder;
    const auto file = folder / "config.ini";
    fs::create_directory(file);
    // The entry inside shows that the folder was neither emptied nor replaced. The outer listing
    // shows that no temporary file stayed beside it.
    WriteFile(file / "inside", "x");
    EXPECT_EQ(WriteAndReport(file), "Unable to write to " + file.string());
    EXPECT_EQ(ListFolder(file), "inside");
    EXPECT_EQ(ListFolder(folder.path()), "config.ini");
}

// The cases where only permissions or a full disk stop the write run in a child process as an
// ordinary user, who owns the folder and the file. The old file stays whole and alone.
TEST(ProfileFile, RefusedWriteLeavesTheOldFile) {
    struct Case {
        const char* name;
        unsigned folderMode;
        unsigned fileMode;
        std::size_t valueLength;
        // Runs in the child process; an empty function sets no limit.
        std::function<void()> limit;
    };
    // The unreadable file can still be written to, but its other settings cannot be carried over,
    // so the write must fail rather than start from an empty text. In the last row a value of 4096
    // bytes cannot fit below the file size limit of 1024.
    const Case cases[] = {
        {"read-only folder", 0555, 0644, 1, {}},
        {"read-only file", 0755, 0444, 1, {}},
        {"unreadable file", 0755, 0200, 1, {}},
        {"disk full while the new content is written", 0755, 0644, 4096,
         [] { testing::LimitFileSize(1024); }},
    };
    for (const auto& c : cases) {
        const TempDir folder;
        const auto file = folder / "config.ini";
        WriteFile(file, kOriginal);
        GiveToRestrictedUser(folder.path());
        GiveToRestrictedUser(file);
        fs::permissions(file, static_cast<fs::perms>(c.fileMode));
        fs::permissions(folder.path(), static_cast<fs::perms>(c.folderMode));
        const std::string value(c.valueLength, '1');
        EXPECT_EQ(RunRestricted([&] { return WriteAndReport(file, value); }, c.limit),
                  "Unable to write to " + file.string())
            << c.name;
        // Restores write access, so that the temporary folder can be cleared even when the tests
        // do not run as root.
        fs::permissions(folder.path(), static_cast<fs::perms>(0755));
        EXPECT_EQ(ReadFile(file), kOriginal) << c.name;
        EXPECT_EQ(ListFolder(folder.path()), "config.ini") << c.name;
    }
}

TEST(ProfileFile, ReaderLooksAtTheFirstMebibyteOnly) {
    const TempDir folder;
    const auto file = folder / "config.ini";
    const std::string settings = "[common]\r\ncheckupdate=0\r\n[internet]\r\nport=3128\r\n";
    // A single comment line that fills the whole limit: settings placed after it start beyond what
    // the reader looks at.
    const std::string padding = std::string(kMaxProfileReadBytes, ';') + "\r\n";
    struct Case {
        const char* name;
        std::string bytes;
        bool checkUpdate;
        std::int32_t port;
    };
    // The limit counts bytes, not lines. In the last row "\r\n[internet]\r\nport=31" takes 2 + 10
    // + 2 + 7 = 21 bytes, hence the 21 taken off the padding, and the cut number reads as 31
    // instead of falling back to 8080.
    const Case cases[] = {
        {"settings first", settings + padding, false, 3128},
        {"settings beyond the first mebibyte", padding + settings, true, 8080},
        // "port=31" ends at the limit.
        {"the last line cut at the limit",
         std::string(kMaxProfileReadBytes - 21, ';') + "\r\n[internet]\r\nport=3128\r\n", true, 31},
    };
    for (const auto& c : cases) {
        WriteFile(file, c.bytes);
        const ProfileReader reader(file);
        EXPECT_EQ(reader.ReadFlag("common", "checkupdate", true), c.checkUpdate) << c.name;
        EXPECT_EQ(reader.ReadInteger("internet", "port", 8080), c.port) << c.name;
    }
}

#if defined(__SANITIZE_ADDRESS__)
// A constant instead of an #if around the test keeps the test compiled, and reported as skipped,
// in sanitizer builds too.
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif

// Millions of empty lines in config.ini cost the reader neither its memory nor its settings.
TEST(ProfileFile, HugeFileIsReadInLittleMemory) {
    if (kAddressSanitizer) {
        GTEST_SKIP() << "the address sanitizer reserves more address space than the limit";
    }
    const TempDir folder;
    const auto file = folder / "config.ini";
    // Adds 16 MiB of newlines, about 16.8 million empty lines. Keeping just 16 bytes for each
    // would already take the 256 MiB allowed below.
    WriteFile(file, "[internet]\nproxy=host\n" + std::string(std::size_t{16} << 20, '\n'));
    GiveToRestrictedUser(folder.path());
    GiveToRestrictedUser(file);
    const auto result = RunRestricted(
        [&] {
            const ProfileReader reader(file);
            return reader.ReadString("internet", "proxy", "none") + " " +
                   reader.ReadString("internet", "username", "none");
        },
        [] {
            // Limits the address space of the child process alone; the test program itself keeps
            // its own limit.
            const rlimit limit{rlim_t{256} << 20, rlim_t{256} << 20};
            ::setrlimit(RLIMIT_AS, &limit);
        });
    // The stored host is found, and the absent user name still gives its fallback.
    EXPECT_EQ(result, "host none");
}

}  // namespace
}  // namespace velotrap
