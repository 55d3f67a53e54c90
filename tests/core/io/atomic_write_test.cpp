#include "core/io/atomic_write.h"

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/io/posix/unique_fd.h"
#include "support/temp_dir.h"

namespace velotrap {
namespace {

namespace fs = std::filesystem;

struct Event {
    std::uint32_t mask;
    std::string name;
};

// What happened to the entries of a folder while it was watched.
std::vector<Event> ReadEvents(int watch) {
    std::vector<Event> events;
    alignas(inotify_event) char buffer[16384];
    for (ssize_t got; (got = ::read(watch, buffer, sizeof buffer)) > 0;) {
        for (char* at = buffer; at < buffer + got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(at);
            events.push_back({event->mask, event->len > 0 ? event->name : ""});
            at += sizeof(inotify_event) + event->len;
        }
    }
    return events;
}

unsigned Mode(const fs::path& path) {
    struct stat status {};
    EXPECT_EQ(::stat(path.c_str(), &status), 0);
    return status.st_mode & 07777;
}

// The configuration may hold a user name and a password: its new content never lies in a file
// more open than the one it replaces. A file's mode changes only through a chmod, which the
// folder's watch reports; the temporary file must be created with its final mode instead.
TEST(ReplaceFileAtomically, TheNewFileHasItsFinalModeFromTheStart) {
    testing::TempDir dir;
    const fs::path file = dir / "config.ini";
    testing::WriteFile(file, "user=old\r\n");
    fs::permissions(file, static_cast<fs::perms>(0600));
    const mode_t oldMask = ::umask(022);

    const UniqueFd watch(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC));
    ASSERT_TRUE(watch);
    ASSERT_GE(::inotify_add_watch(watch.Get(), dir.path().c_str(), IN_CREATE | IN_ATTRIB), 0);
    ReplaceFileAtomically(file, "user=secret\r\n");
    ::umask(oldMask);

    const auto events = ReadEvents(watch.Get());
    std::string temporary;
    for (const Event& event : events) {
        if ((event.mask & IN_CREATE) != 0 && event.name != "config.ini") {
            temporary = event.name;
        }
    }
    ASSERT_FALSE(temporary.empty()) << "the new content goes to a file of its own first";
    for (const Event& event : events) {
        EXPECT_FALSE((event.mask & IN_ATTRIB) != 0 && event.name == temporary)
            << "the mode of " << temporary << " changed after it was created";
    }
    EXPECT_EQ(Mode(file), 0600U);
    EXPECT_EQ(testing::ReadFile(file), "user=secret\r\n");
}

}  // namespace
}  // namespace velotrap
