/*
 * Takes the connection form through config.ini and back, checking both the form that is loaded and
 * the exact bytes left on disk. Each test gets its own folder with paths for config.ini and the
 * password key, and the fixture's Load and Save pass both to the functions under test. The failure
 * tests fix how much of a save remains: a bad port keeps the settings handled before it, while a
 * file that cannot be written stays unchanged. One test watches the folder through inotify to
 * count how often a save replaces the file.
 */
#include "core/config/connection_form.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "core/config/config_file.h"
#include "core/config/protected_password.h"
#include "core/error.h"
#include "restricted_run.h"
#include "support/temp_dir.h"

namespace velotrap {
namespace {

using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

// GoogleTest builds a new fixture for each test, so no config.ini or key carries over from one
// test to the next.
class ConnectionFormTest : public ::testing::Test {
protected:
    std::filesystem::path File() const { return folder_ / "config.ini"; }
    std::filesystem::path Key() const { return folder_ / "password.key"; }
    ConnectionForm Load() const { return LoadConnectionForm(folder_.path(), Key()); }
    void Save(const ConnectionForm& form) const { SaveConnectionForm(folder_.path(), form, Key()); }

    TempDir folder_;
};

// All fields differ from the form's defaults, so a field that is not saved or loaded shows up in
// the comparison. The password holds a blank, '=' and ';', which have a meaning in the file
// format.
ConnectionForm ProxyForm() {
    ConnectionForm form;
    form.useProxy = true;
    form.checkAtStartup = false;
    form.proxyHost = "proxy.example";
    form.proxyPort = "3128";
    form.proxyUser = "\xc8\xe2\xe0\xed";
    form.proxyPassword = "se cret=;";
    return form;
}

void ExpectSameForm(const ConnectionForm& actual, const ConnectionForm& expected) {
    EXPECT_EQ(actual.useProxy, expected.useProxy);
    EXPECT_EQ(actual.checkAtStartup, expected.checkAtStartup);
    EXPECT_EQ(actual.proxyHost, expected.proxyHost);
    EXPECT_EQ(actual.proxyPort, expected.proxyPort);
    EXPECT_EQ(actual.proxyUser, expected.proxyUser);
    EXPECT_EQ(actual.proxyPassword, expected.proxyPassword);
}

// A new file gets CRLF line ends and its keys in the order of the save. The empty password is
// stored as an empty value, without the marker of a sealed one.
TEST_F(ConnectionFormTest, NoFileShowsDefaultsAndSavingThemCreatesTheFile) {
    const ConnectionForm form = Load();
    ExpectSameForm(form, ConnectionForm{});
    Save(form);
    EXPECT_EQ(ReadFile(File()),
              "[common]\r\ncheckupdate=1\r\nuseproxy=0\r\n"
              "[internet]\r\nproxy=\r\nport=8080\r\nusername=\r\npass=\r\n");
}

TEST_F(ConnectionFormTest, ProxyOffHidesAndThenErasesStoredValues) {
    WriteFile(File(),
              "[common]\nuseproxy=0\ncheckupdate=0\n[internet]\nproxy=h\nport=3128\n"
              "username=u\npass=p\nupdateurl=http://mirror/update.txt\n");
    // With useproxy=0 the stored h, 3128, u and p are not shown, but checkupdate=0 is, since it
    // does not depend on the proxy.
    ConnectionForm form = Load();
    ConnectionForm expected;
    expected.checkAtStartup = false;
    ExpectSameForm(form, expected);
    form.proxyPort = "abc";  // not read while the proxy is off
    Save(form);
    // The hidden values are overwritten with the defaults. The form has no field for updateurl, so
    // that line stays, and so do the key order and the bare newlines.
    EXPECT_EQ(ReadFile(File()),
              "[common]\nuseproxy=0\ncheckupdate=0\n[internet]\nproxy=\nport=8080\n"
              "username=\npass=\nupdateurl=http://mirror/update.txt\n");
}

TEST_F(ConnectionFormTest, SavedFormReadsBackTheSame) {
    Save(ProxyForm());
    ExpectSameForm(Load(), ProxyForm());
    const Settings config = ReadSettings(folder_.path(), Key());
    EXPECT_TRUE(config.useProxy);
    EXPECT_FALSE(config.checkAtStartup);
    EXPECT_TRUE(config.proxy.basicAuthentication);
    EXPECT_EQ(config.proxy.host, "proxy.example");
    EXPECT_EQ(config.proxy.port, 3128);
    EXPECT_EQ(config.proxy.userName, "\xc8\xe2\xe0\xed");
    EXPECT_EQ(config.proxy.password, "se cret=;");
    // Looks at the raw bytes, since a round trip would also succeed with a password stored in
    // plain text: the marker must follow "pass=" and the typed text must not occur.
    const std::string bytes = ReadFile(File());
    EXPECT_NE(bytes.find("\r\nproxy=proxy.example\r\nport=3128\r\n"), std::string::npos) << bytes;
    EXPECT_NE(bytes.find(std::string("pass=") + std::string(kProtectedPasswordMarker)),
              std::string::npos);
    EXPECT_EQ(bytes.find("se cret"), std::string::npos);
}

// Values of exactly the greatest length must not be cut on the way back. The password has a limit
// of its own because it is stored sealed behind a marker, not as typed.
TEST_F(ConnectionFormTest, LongestTextsReadBackWhole) {
    ConnectionForm form = ProxyForm();
    form.proxyHost = std::string(kMaxProfileValueLength, 'h');
    form.proxyUser = std::string(kMaxProfileValueLength, 'u');
    form.proxyPassword = std::string(kMaxProtectablePasswordLength, 'p');
    Save(form);
    ExpectSameForm(Load(), form);
}

TEST_F(ConnectionFormTest, PortIsStoredInDecimal) {
    // The typed text is converted and written back as a decimal number: "$C38" is 12*256 + 3*16 +
    // 8 = 3128, and "0x1F90" is 8080. A leading blank is accepted and there is no range check, so
    // 99999 stays.
    for (const auto& [typed, stored] :
         {std::pair{" 3128", "3128"}, std::pair{"$C38", "3128"}, std::pair{"0x1F90", "8080"},
          std::pair{"-1", "-1"}, std::pair{"0", "0"}, std::pair{"99999", "99999"}}) {
        ConnectionForm form = ProxyForm();
        form.proxyPort = typed;
        Save(form);
        EXPECT_EQ(Load().proxyPort, stored) << typed;
    }
}

TEST_F(ConnectionFormTest, StoredPortShowsAsDecimal) {
    // Loading never rejects a port: "abc" and an empty value show the fallback 8080, and
    // hexadecimal values show as decimal.
    for (const auto& [stored, shown] : {std::pair{"0x1F90", "8080"}, std::pair{"$C38", "3128"},
                                        std::pair{"abc", "8080"}, std::pair{"", "8080"}}) {
        WriteFile(File(), std::string("[common]\nuseproxy=1\n[internet]\nport=") + stored + "\n");
        EXPECT_EQ(Load().proxyPort, shown) << stored;
    }
}

TEST_F(ConnectionFormTest, BadPortStopsTheSaveAfterTheHost) {
    // The user name "old" and port 8080 tell how far the save came. Both update and proxy flags
    // and the host are handled before the port and change; the port and what follows it keep their
    // old values.
    const std::string before =
        "[common]\r\ncheckupdate=1\r\nuseproxy=0\r\n"
        "[internet]\r\nproxy=\r\nport=8080\r\nusername=old\r\npass=\r\n";
    WriteFile(File(), before);
    ConnectionForm form = ProxyForm();
    // A trailing blank is refused in typed text, although the same blank in config.ini is trimmed
    // when the file is read.
    form.proxyPort = "3128 ";
    try {
        Save(form);
        FAIL() << "the port was taken";
    } catch (const ConversionError& error) {
        EXPECT_STREQ(error.what(), "'3128 ' is not a valid integer value");
    }
    EXPECT_EQ(ReadFile(File()),
              "[common]\r\ncheckupdate=0\r\nuseproxy=1\r\n"
              "[internet]\r\nproxy=proxy.example\r\nport=8080\r\nusername=old\r\npass=\r\n");
}

TEST_F(ConnectionFormTest, UnwritableFileStopsTheSave) {
    // A folder in the file's place makes the write fail even for root, whom permission bits would
    // not stop.
    std::filesystem::create_directory(File());
    try {
        Save(ProxyForm());
        FAIL() << "the save went through";
    } catch (const Error& error) {
        EXPECT_EQ(std::string(error.what()), "Unable to write to " + File().string());
    }
}

// The names in `folder` that were renamed into place or closed after writing while `action` ran.
std::vector<std::string> FilesReplacedDuring(const std::filesystem::path& folder,
                                             const std::function<void()>& action) {
    // Non-blocking, so that the read loop below ends when the queue is empty instead of waiting
    // for another event.
    const int watcher = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    EXPECT_GE(watcher, 0);
    // The watch must be in place before the action runs; inotify does not report earlier changes.
    EXPECT_GE(::inotify_add_watch(watcher, folder.c_str(), IN_MOVED_TO | IN_CLOSE_WRITE), 0);
    action();
    std::vector<std::string> names;
    // Events are read in place through a pointer into this buffer, so it needs the alignment of
    // inotify_event.
    alignas(inotify_event) char buffer[1 << 16];
    for (ssize_t got; (got = ::read(watcher, buffer, sizeof buffer)) > 0;) {
        for (ssize_t at = 0; at < got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            if (event->len > 0 && (event->mask & IN_MOVED_TO) != 0) {
                names.emplace_back(event->name);
            }
            // Events vary in size: the fixed part is followed by `len` bytes of name, padding
            // included, so both are added to reach the next one.
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
    ::close(watcher);
    return names;
}

TEST_F(ConnectionFormTest, OneSaveReplacesTheFileOnce) {
    WriteFile(File(), "[common]\r\ncheckupdate=1\r\n");
    // The second form switches the proxy off again, so the one-replacement rule is checked both
    // for storing the proxy values and for erasing them. Replacing the file once per setting would
    // give a higher count.
    for (const ConnectionForm& form : {ProxyForm(), ConnectionForm{}}) {
        const auto replaced = FilesReplacedDuring(folder_.path(), [&] { Save(form); });
        EXPECT_EQ(std::count(replaced.begin(), replaced.end(), "config.ini"), 1)
            << ::testing::PrintToString(replaced);
        ExpectSameForm(Load(), form);
    }
}

TEST_F(ConnectionFormTest, UnwritableFileIsLeftAsItWas) {
    const std::string before = "[common]\r\ncheckupdate=1\r\n";
    WriteFile(File(), before);
    // Folder and file go to the restricted user, so the file's mode 0444 is the one obstacle. The
    // folder stays writable, and the save must still refuse to swap the file for a new one.
    testing::GiveToRestrictedUser(folder_.path());
    testing::GiveToRestrictedUser(File());
    std::filesystem::permissions(File(), static_cast<std::filesystem::perms>(0444));
    const auto result = testing::RunRestricted([&] {
        ConnectionForm form;
        form.checkAtStartup = false;
        Save(form);
        return std::string("saved");
    });
    EXPECT_EQ(result, "error: Unable to write to " + File().string());
    EXPECT_EQ(ReadFile(File()), before);
}

}  // namespace
}  // namespace velotrap
