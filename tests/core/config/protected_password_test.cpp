/*
 * Seals passwords with ProtectPassword, opens them with UnprotectPassword and watches the key file
 * both are given. Sealing creates the key on first use and reuses it afterwards; it throws when
 * the key is damaged or cannot be written, or the password is too long. Opening is more lenient: a
 * value without a known marker is returned as it stands, and one that cannot be opened reads as
 * empty. The last test changes environment variables to see where the default key file lies.
 */
#include "core/config/protected_password.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "core/config/password_key.h"
#include "core/error.h"
#include "restricted_run.h"
#include "support/temp_dir.h"

namespace velotrap {
namespace {

namespace fs = std::filesystem;
using testing::ReadFile;
using testing::RunRestricted;
using testing::TempDir;
using testing::WriteFile;

// The status starts zeroed, so a failed stat yields mode 0 along with the recorded failure. The
// mask drops the file type and keeps the permission bits.
unsigned Mode(const fs::path& path) {
    struct stat status {};
    EXPECT_EQ(::stat(path.c_str(), &status), 0);
    return status.st_mode & 07777;
}

// The bytes after the last blank are not valid UTF-8, so the round trip works only if passwords
// are treated as plain bytes.
const std::string kPassword = "P@ss w0rd=;[x] \xef\xf0\xee\xea\xf1\xe8";  // with "прокси"

TEST(ProtectedPassword, RoundTripWithoutClearText) {
    const TempDir folder;
    const auto key = folder / "velotrap" / "password.key";
    const std::string stored = ProtectPassword(kPassword, key);
    EXPECT_EQ(stored.rfind(kProtectedPasswordMarker, 0), 0U) << stored;
    EXPECT_EQ(stored.find("w0rd"), std::string::npos);
    EXPECT_EQ(stored.find("P@ss"), std::string::npos);
    // The password contains a blank and a semicolon; neither may show up in the stored text.
    EXPECT_EQ(stored.find_first_of(" \t\r\n;"), std::string::npos);
    EXPECT_EQ(UnprotectPassword(stored, key), kPassword);
    // A fresh nonce each time: the same password never looks the same twice.
    EXPECT_NE(ProtectPassword(kPassword, key), stored);
}

TEST(ProtectedPassword, KeyIsMadeOnceAndPrivate) {
    const TempDir folder;
    const auto key = folder / "config" / "velotrap" / "password.key";
    const std::string stored = ProtectPassword("secret", key);
    EXPECT_EQ(Mode(key), 0600U);
    EXPECT_EQ(Mode(key.parent_path()), 0700U);
    EXPECT_EQ(Mode(key.parent_path().parent_path()), 0700U);
    EXPECT_EQ(fs::file_size(key), PasswordKey::kSize);
    const std::string keyBytes = ReadFile(key);
    // Sealing a second password must not make a new key, or the first stored value could no longer
    // be opened.
    ProtectPassword("other", key);
    EXPECT_EQ(ReadFile(key), keyBytes);
    EXPECT_EQ(testing::ListFolder(key.parent_path()), "password.key");
    EXPECT_EQ(UnprotectPassword(stored, key), "secret");
}

TEST(ProtectedPassword, EmptyStaysEmptyWithoutAKey) {
    const TempDir folder;
    const auto key = folder / "velotrap" / "password.key";
    EXPECT_EQ(ProtectPassword("", key), "");
    EXPECT_FALSE(fs::exists(key));
    EXPECT_EQ(UnprotectPassword("", key), "");
}

TEST(ProtectedPassword, PlainValueIsThePassword) {
    const TempDir folder;
    EXPECT_EQ(UnprotectPassword("secret", folder / "no.key"), "secret");
    EXPECT_EQ(UnprotectPassword("{velotrap-2}x", folder / "no.key"), "{velotrap-2}x");
}

TEST(ProtectedPassword, ValueThatCannotBeOpenedGivesEmpty) {
    const TempDir folder;
    const auto key = folder / "mine.key";
    const std::string stored = ProtectPassword("secret", key);
    std::string flipped = stored;
    // A final 'A' becomes 'B' and anything else becomes 'A', so the character changes whatever the
    // nonce produced.
    flipped.back() = flipped.back() == 'A' ? 'B' : 'A';
    // Called for its side effect: theirs.key now exists and holds another key, which sets the
    // wrong-key check below apart from the missing-key one.
    ProtectPassword("x", folder / "theirs.key");

    for (const std::string& damaged : {
             flipped,
             stored.substr(0, stored.size() - 4),
             std::string(kProtectedPasswordMarker),
             std::string(kProtectedPasswordMarker) + "not base64!",
             std::string(kProtectedPasswordMarker) + std::string(80, 'A'),
         }) {
        EXPECT_EQ(UnprotectPassword(damaged, key), "") << damaged;
    }
    EXPECT_EQ(UnprotectPassword(stored, folder / "theirs.key"), "");
    EXPECT_EQ(UnprotectPassword(stored, folder / "missing.key"), "");
    EXPECT_EQ(UnprotectPassword(stored, fs::path()), "");
}

TEST(ProtectedPassword, DamagedKeyIsNotReplaced) {
    const TempDir folder;
    const auto key = folder / "password.key";
    WriteFile(key, "short");
    EXPECT_THROW(ProtectPassword("secret", key), Error);
    EXPECT_EQ(ReadFile(key), "short");
    EXPECT_EQ(UnprotectPassword(std::string(kProtectedPasswordMarker) + "AAAA", key), "");
}

TEST(ProtectedPassword, UnwritableKeyFolderIsAnError) {
    const TempDir folder;
    const auto key = folder / "velotrap" / "password.key";
    // 0555 leaves reading and searching to everyone but stops the velotrap folder from being
    // created. Root would ignore that, hence the restricted child.
    fs::permissions(folder.path(), static_cast<fs::perms>(0555));
    const auto result = RunRestricted([&] {
        ProtectPassword("secret", key);
        return std::string("protected");
    });
    fs::permissions(folder.path(), static_cast<fs::perms>(0755));
    EXPECT_EQ(result, "error: Unable to write to " + key.string());
}

TEST(ProtectedPassword, LongestPasswordFitsAProfileValue) {
    const TempDir folder;
    const auto key = folder / "password.key";
    const std::string longest(kMaxProtectablePasswordLength, 'p');
    const std::string stored = ProtectPassword(longest, key);
    EXPECT_LE(stored.size(), kMaxProfileValueLength);
    EXPECT_EQ(UnprotectPassword(stored, key), longest);
    EXPECT_THROW(ProtectPassword(longest + "p", key), Error);
}

// Puts the two variables back after each test, because the environment belongs to the whole
// process and changes would leak into later tests.
class DefaultKeyFile : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"XDG_CONFIG_HOME", "HOME"}) {
            const char* value = std::getenv(name);
            // Copied into a string, as setenv may invalidate what getenv returned; nullopt keeps
            // an unset variable apart from an empty one.
            saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
        }
    }
    void TearDown() override {
        for (const auto& [name, value] : saved_) {
            if (value) {
                ::setenv(name, value->c_str(), 1);
            } else {
                ::unsetenv(name);
            }
        }
    }

private:
    std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

TEST_F(DefaultKeyFile, FollowsTheUsersConfigurationFolder) {
    ::setenv("HOME", "/home/someone", 1);
    ::setenv("XDG_CONFIG_HOME", "/elsewhere/conf", 1);
    EXPECT_EQ(DefaultPasswordKeyFile(), fs::path("/elsewhere/conf/velotrap/password.key"));
    ::setenv("XDG_CONFIG_HOME", "relative/conf", 1);
    // A relative XDG_CONFIG_HOME is passed over as if it were unset, and the path is built from
    // HOME.
    EXPECT_EQ(DefaultPasswordKeyFile(), fs::path("/home/someone/.config/velotrap/password.key"));
    ::unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(DefaultPasswordKeyFile(), fs::path("/home/someone/.config/velotrap/password.key"));
}

}  // namespace
}  // namespace velotrap
