/*
 * Checks a file writer that builds the new content in a temporary file beside the target and puts
 * it in place only on Commit. Most tests write through WriteInPieces, which turns a thrown Error
 * into its text, and then look at the content, the mode and the folder's listing, where a
 * forgotten temporary file would show up as an extra name. Tests that limit or change the process
 * itself run in a child, so the other tests are not affected.
 */
#include "core/io/atomic_output_file.h"

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "core/error.h"
#include "core/io/temporary_registry.h"
#include "support/child_process.h"
#include "support/temp_dir.h"

namespace velotrap {
namespace {

namespace fs = std::filesystem;
using testing::FilesIn;
using Names = std::set<std::string>;

unsigned Mode(const fs::path& path) {
    struct stat status {};
    // lstat does not follow links, so a link left at the path would report its own mode and not
    // its target's.
    EXPECT_EQ(::lstat(path.c_str(), &status), 0);
    // Drops the file type and keeps the permission bits with setuid, setgid and sticky.
    return status.st_mode & 07777;
}

// Writes `bytes` in pieces of `piece` bytes, committing only when asked to.
std::string WriteInPieces(const fs::path& path, const std::string& bytes, std::size_t piece,
                          bool commit = true) {
    // An error from opening, writing or committing comes back as its message. Without a commit the
    // result is still "written", and the destructor gives the new file up. Empty `bytes` means no
    // Write at all, only an open and a commit.
    try {
        AtomicOutputFile out(path);
        for (std::size_t at = 0; at < bytes.size(); at += piece) {
            out.Write(std::string_view(bytes).substr(at, piece));
        }
        if (commit) {
            out.Commit();
        }
        return "written";
    } catch (const Error& error) {
        return error.what();
    }
}

// Sets the umask for one test and puts the old one back.
class ScopedUmask {
public:
    // umask returns the previous mask while setting the new one, so one call does both. The mask
    // belongs to the whole process, hence the restore.
    explicit ScopedUmask(mode_t mask) : old_(::umask(mask)) {}
    ~ScopedUmask() { ::umask(old_); }
    ScopedUmask(const ScopedUmask&) = delete;
    ScopedUmask& operator=(const ScopedUmask&) = delete;

private:
    mode_t old_;
};

const std::string kBig(300000, 'b');  // more than the writer buffers

TEST(AtomicOutputFile, WritesSmallAndLargePiecesInOrder) {
    testing::TempDir dir;
    std::string bytes;
    for (int i = 0; i < 40000; ++i) {
        bytes += std::to_string(i) + ",";
    }
    // The text is 228890 bytes long, so pieces of 70000 make three full ones and a rest of 18890.
    // From the second size on, the file is already there and gets replaced.
    for (const std::size_t piece :
         {std::size_t{1}, std::size_t{7}, std::size_t{70000}, bytes.size()}) {
        EXPECT_EQ(WriteInPieces(dir / "out.csv", bytes, piece), "written") << piece;
        EXPECT_EQ(testing::ReadFile(dir / "out.csv"), bytes) << piece;
    }
    EXPECT_EQ(WriteInPieces(dir / "empty.csv", "", 1), "written");
    EXPECT_EQ(testing::ReadFile(dir / "empty.csv"), "");
    EXPECT_EQ(FilesIn(dir.path()), (Names{"empty.csv", "out.csv"}));
}

TEST(AtomicOutputFile, ReplacesALinkAndLeavesWhatItPointsTo) {
    testing::TempDir dir;
    fs::create_directory(dir / "out");
    testing::WriteFile(dir / "precious.txt", "precious");
    // The targets lie outside the "out" folder, so a write through a link would show in one
    // listing and a leftover temporary file in the other.
    const std::pair<const char*, fs::path> links[] = {
        {"to a file", dir / "precious.txt"},
        {"dangling", dir / "created-through-the-link.txt"},
        {"to a folder", dir.path()},
    };
    for (const auto& [name, target] : links) {
        const fs::path path = dir / "out" / "radar.csv";
        fs::create_symlink(target, path);
        EXPECT_EQ(WriteInPieces(path, kBig, 1000), "written") << name;
        EXPECT_FALSE(fs::is_symlink(path)) << name;
        EXPECT_EQ(testing::ReadFile(path), kBig) << name;
        EXPECT_EQ(FilesIn(dir / "out"), Names{"radar.csv"}) << name;
        fs::remove(path);
    }
    EXPECT_EQ(testing::ReadFile(dir / "precious.txt"), "precious");
    // The target of the dangling link must not have come into being.
    EXPECT_EQ(FilesIn(dir.path()), (Names{"out", "precious.txt"}));
}

TEST(AtomicOutputFile, WithoutCommitThePathKeepsWhatItHeld) {
    testing::TempDir dir;
    testing::WriteFile(dir / "old.csv", "old");
    // Many small pieces and one piece larger than the buffer, since the two can reach the disk in
    // different ways.
    for (const std::size_t piece : {std::size_t{10}, kBig.size()}) {
        EXPECT_EQ(WriteInPieces(dir / "old.csv", kBig, piece, false), "written");
        EXPECT_EQ(WriteInPieces(dir / "new.csv", kBig, piece, false), "written");
        EXPECT_EQ(testing::ReadFile(dir / "old.csv"), "old");
        EXPECT_EQ(FilesIn(dir.path()), Names{"old.csv"});
    }
}

TEST(AtomicOutputFile, AFullDiskLeavesNoPartOfTheNewFile) {
    testing::TempDir dir;
    testing::WriteFile(dir / "old.csv", "old");
    for (const std::size_t piece : {std::size_t{10}, kBig.size()}) {
        for (const char* name : {"old.csv", "new.csv"}) {
            // The size limit holds for the whole process, so it is set in a child. The 300000
            // bytes run past its 65536 partway, as on a disk that fills up.
            const auto result = testing::RunInChild([&] {
                testing::LimitFileSize(64 * 1024);
                return WriteInPieces(dir / name, kBig, piece);
            });
            EXPECT_EQ(result, "Stream write error") << name << " " << piece;
        }
        EXPECT_EQ(testing::ReadFile(dir / "old.csv"), "old");
        EXPECT_EQ(FilesIn(dir.path()), Names{"old.csv"});
    }
}

TEST(AtomicOutputFile, NewFilesFollowTheUmaskAndReplacedOnesKeepTheirMode) {
    testing::TempDir dir;
    // A new file gets 0666 without the bits of 027, which is 0640. The mask would cut 0664 down to
    // 0640 too, so finding 0664 below shows that the mode came from the replaced file.
    const ScopedUmask mask(027);
    EXPECT_EQ(WriteInPieces(dir / "new.csv", "x", 1), "written");
    EXPECT_EQ(Mode(dir / "new.csv"), 0640U);

    testing::WriteFile(dir / "shared.csv", "old");
    // Set explicitly, because the mask also applies to the file WriteFile creates.
    fs::permissions(dir / "shared.csv", static_cast<fs::perms>(0664));
    EXPECT_EQ(WriteInPieces(dir / "shared.csv", "new", 1), "written");
    EXPECT_EQ(Mode(dir / "shared.csv"), 0664U);
    EXPECT_EQ(testing::ReadFile(dir / "shared.csv"), "new");
}

TEST(AtomicOutputFile, RefusesFoldersAndMissingFolders) {
    testing::TempDir dir;
    fs::create_directory(dir / "radar.csv");
    const std::pair<fs::path, std::string> cases[] = {
        {dir / "radar.csv", "Is a directory"},
        {dir / "missing" / "radar.csv", "No such file or directory"},
    };
    for (const auto& [path, reason] : cases) {
        EXPECT_EQ(WriteInPieces(path, "x", 1),
                  "Cannot create file \"" + path.string() + "\". " + reason);
    }
    // The missing folder was not created on the way, and the refused writes left no temporary
    // file.
    EXPECT_EQ(FilesIn(dir.path()), Names{"radar.csv"});
    EXPECT_TRUE(fs::is_empty(dir / "radar.csv"));
}

// A rename needs only the folder's permission; a file the user may not write stays refused.
TEST(AtomicOutputFile, RefusesAReadOnlyFileInAWritableFolder) {
    testing::TempDir dir;
    const fs::path path = dir / "radar.csv";
    testing::WriteFile(path, "old");
    // The folder is open to everyone so that the user the child becomes could create and rename
    // files in it; only the file's own mode can cause the refusal.
    fs::permissions(dir.path(), static_cast<fs::perms>(0777));
    fs::permissions(path, static_cast<fs::perms>(0444));
    const auto result = testing::RunInChild([&] {
        constexpr uid_t kNobody = 65534;
        // Root is not bound by permission bits, so the child gives up its rights first. Groups go
        // before the user id, because without root's rights they could no longer be changed. This
        // cannot be undone, which is another reason for the child.
        if (::geteuid() == 0 &&
            (::setgroups(0, nullptr) != 0 || ::setresgid(kNobody, kNobody, kNobody) != 0 ||
             ::setresuid(kNobody, kNobody, kNobody) != 0)) {
            return std::string("cannot become nobody");
        }
        return WriteInPieces(path, "new", 1);
    });
    EXPECT_EQ(result, "Cannot create file \"" + path.string() + "\". Permission denied");
    EXPECT_EQ(testing::ReadFile(path), "old");
    EXPECT_EQ(FilesIn(dir.path()), Names{"radar.csv"});
}

// The update archive's way: a file that nobody may write is kept even by a user the system
// would let replace it, also when it turns read-only while the new one is written; the new
// file is "<path>.part", and a link planted there is replaced, not written through.
TEST(AtomicOutputFile, KeepsReadOnlyFilesAndNamesTheTemporaryFileWhenAsked) {
    testing::TempDir dir;
    const fs::path path = dir / "archive.zip";
    const fs::path part = dir / "archive.zip.part";
    const AtomicOutputOptions options{
        .syncBeforeCommit = true, .keepReadOnly = true, .temporarySuffix = ".part"};
    const std::string refused = "Cannot create file \"" + path.string() + "\". Permission denied";
    // Runs `whileWriting` between the write and the commit, so a test can change the target while
    // the new file is still temporary.
    const auto write = [&](const std::function<void()>& whileWriting) {
        try {
            AtomicOutputFile out(path, options);
            out.Write("new");
            whileWriting();
            out.Commit();
            return std::string("written");
        } catch (const Error& error) {
            return std::string(error.what());
        }
    };
    testing::WriteFile(path, "old");
    fs::permissions(path, static_cast<fs::perms>(0444));
    EXPECT_EQ(write([] {}), refused);

    fs::permissions(path, static_cast<fs::perms>(0644));
    // The target is writable at the start, so writing begins and the ".part" file exists. It then
    // turns read-only, and the commit has to check again and refuse with the same message.
    EXPECT_EQ(write([&] {
                  EXPECT_TRUE(fs::exists(part));
                  fs::permissions(path, static_cast<fs::perms>(0444));
              }),
              refused);
    EXPECT_EQ(testing::ReadFile(path), "old");
    EXPECT_EQ(FilesIn(dir.path()), Names{"archive.zip"});

    fs::permissions(path, static_cast<fs::perms>(0644));
    testing::WriteFile(dir / "victim", "not yours");
    // The link sits exactly where the temporary file goes. Opening it without replacing it would
    // overwrite "victim".
    fs::create_symlink(dir / "victim", part);
    EXPECT_EQ(write([] {}), "written");
    EXPECT_EQ(testing::ReadFile(path), "new");
    EXPECT_EQ(testing::ReadFile(dir / "victim"), "not yours");
    EXPECT_EQ(FilesIn(dir.path()), (Names{"archive.zip", "victim"}));
}

// A pipe has no content to replace: it is written as a stream and stays a pipe.
TEST(AtomicOutputFile, WritesIntoAPipe) {
    testing::TempDir dir;
    const fs::path path = dir / "pipe";
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    // The reader is opened first so that the writer finds one and does not wait. O_NONBLOCK keeps
    // this open from waiting for a writer in turn, as both ends are in one thread.
    const int reader = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    EXPECT_EQ(WriteInPieces(path, "through the pipe", 4), "written");
    char buffer[64] = {};
    // The four pieces of 4 bytes wait in the pipe and are read together as 16. The zeroed buffer
    // supplies the end of the string.
    EXPECT_EQ(::read(reader, buffer, sizeof buffer), 16);
    ::close(reader);
    EXPECT_EQ(std::string(buffer), "through the pipe");
    EXPECT_TRUE(fs::is_fifo(path));
    EXPECT_EQ(FilesIn(dir.path()), Names{"pipe"});
}

// What a signal handler removes: the new files being written now, and none of the files that
// are in place or were given up.
TEST(AtomicOutputFile, ASignalsRemovalTakesOnlyTheNewFilesBeingWritten) {
    testing::TempDir dir;
    {
        AtomicOutputFile committed(dir / "done.txt");
        committed.Write("done");
        committed.Commit();
    }
    { AtomicOutputFile abandoned(dir / "abandoned.txt"); }
    AtomicOutputFile first(dir / "first.txt");
    AtomicOutputFile second(dir / "second.txt");
    first.Write("1");
    // These are "done.txt" and the temporary files of `first` and `second`; the abandoned one has
    // already removed its own.
    EXPECT_EQ(FilesIn(dir.path()).size(), 3u);

    // Called directly, without a signal. The two open writers are destroyed afterwards and must
    // cope with their files being gone.
    RemoveNotedTemporaries();
    EXPECT_EQ(FilesIn(dir.path()), Names{"done.txt"});
    EXPECT_EQ(testing::ReadFile(dir / "done.txt"), "done");
}

}  // namespace
}  // namespace velotrap
