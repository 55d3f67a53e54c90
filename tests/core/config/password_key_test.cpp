/*
 * Checks who may read the password key file and when a new key reaches the disk. The first two
 * tests loosen the file's mode and expect the key either to be made private again or to be
 * refused. The last one records folder syncs through a replacement of fsync, whose observer is a
 * global shared by the whole test program and must be cleared after use.
 */
#include "core/config/password_key.h"

#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "core/config/connection_form.h"
#include "core/config/protected_password.h"
#include "restricted_run.h"
#include "support/temp_dir.h"

namespace {

// Sees every fsync of the test program while it is set.
std::function<void(int)> fsyncObserver;

}  // namespace

// Takes the place of the C library's fsync in this test program, so that a test can tell which
// files and folders were made durable, and in what order with other changes.
extern "C" int fsync(int fd) {
    if (fsyncObserver) {
        fsyncObserver(fd);
    }
    // Goes straight to the kernel, because a call to fsync here would call this function again. A
    // failure still gives -1 and sets errno.
    return static_cast<int>(::syscall(SYS_fsync, fd));
}

namespace velotrap {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

// The mask keeps the permission and special bits and drops the file type that st_mode also holds.
unsigned Mode(const fs::path& path) {
    struct stat status {};
    EXPECT_EQ(::stat(path.c_str(), &status), 0);
    return status.st_mode & 07777;
}

// The size is passed along because raw key bytes may include a zero.
std::string KeyBytes(const PasswordKey& key) {
    return {reinterpret_cast<const char*>(key.Data()), PasswordKey::kSize};
}

TEST(PasswordKey, KeyOpenToOthersIsMadePrivateBeforeUse) {
    const TempDir folder;
    const auto file = folder / "password.key";
    const std::string bytes = KeyBytes(LoadOrCreatePasswordKey(file));
    // The group and other bits are cleared and the owner's bits stay: 0677 becomes 0600, and 0400
    // remains 0400.
    const std::pair<unsigned, unsigned> cases[] = {
        {0640, 0600}, {0604, 0600}, {0620, 0600}, {0602, 0600},
        {0666, 0600}, {0677, 0600}, {0400, 0400}, {0600, 0600},
    };
    for (const auto& [before, after] : cases) {
        fs::permissions(file, static_cast<fs::perms>(before));
        const auto key = LoadPasswordKey(file);
        ASSERT_TRUE(key) << std::oct << before;
        // The key itself must not change. A new one would make passwords sealed with the old key
        // unreadable.
        EXPECT_EQ(KeyBytes(*key), bytes) << std::oct << before;
        EXPECT_EQ(Mode(file), after) << std::oct << before;
    }
}

TEST(PasswordKey, KeyThatCannotBeMadePrivateIsRefused) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs a key owned by another user";
    }
    const TempDir folder;
    const auto file = folder / "password.key";
    const std::string sealed = ProtectPassword("secret", file);
    fs::permissions(file, static_cast<fs::perms>(0644));
    // Hands over the folder but not the key, which stays with root: its mode 0644 lets the user
    // read it, but a user who is not the owner cannot change that mode.
    testing::GiveToRestrictedUser(folder.path());
    const auto result = testing::RunRestricted([&] { return ProtectPassword("other", file); });
    EXPECT_EQ(result, "error: The password key " + file.string() +
                          " is open to other users and cannot be made private");
    // Sealing reports an error, whereas loading gives no key and an empty password without
    // throwing.
    EXPECT_EQ(testing::RunRestricted([&] {
                  return std::string(LoadPasswordKey(file) ? "key" : "no key") + ", password '" +
                         UnprotectPassword(sealed, file) + "'";
              }),
              "no key, password ''");
    EXPECT_EQ(Mode(file), 0644U);
}

TEST(PasswordKey, NewKeysFolderReachesTheDiskBeforeConfigIniIsSealed) {
    const TempDir folder;
    const auto key = folder / "keys" / "password.key";
    std::vector<std::string> syncs;
    fsyncObserver = [&](int fd) {
        struct stat synced {};
        struct stat keys {};
        // A descriptor carries no path, so the new folder is recognised by its inode number.
        if (::fstat(fd, &synced) == 0 && S_ISDIR(synced.st_mode) &&
            ::stat((folder / "keys").c_str(), &keys) == 0 && synced.st_ino == keys.st_ino) {
            syncs.push_back(std::string("key ") + (fs::exists(key) ? "linked" : "missing") +
                            ", config.ini " +
                            (fs::exists(folder / "config.ini") ? "written" : "missing"));
        }
    };
    ConnectionForm form;
    form.useProxy = true;
    form.proxyPassword = "secret";
    SaveConnectionForm(folder.path(), form, key);
    fsyncObserver = nullptr;
    // If config.ini were written first, a crash could leave a password sealed with a key that is
    // lost.
    EXPECT_EQ(syncs, std::vector<std::string>{"key linked, config.ini missing"});
    EXPECT_EQ(LoadConnectionForm(folder.path(), key).proxyPassword, "secret");
}

}  // namespace
}  // namespace velotrap
