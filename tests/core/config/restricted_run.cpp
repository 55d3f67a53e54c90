/*
 * Lets permission tests work under root too: the action runs in a child that gives up root, while
 * the test process keeps its rights for setup and cleanup.
 */
#include "restricted_run.h"

#include <grp.h>
#include <unistd.h>

#include <set>
#include <system_error>

#include "support/child_process.h"

namespace velotrap::testing {
namespace {

namespace fs = std::filesystem;

constexpr uid_t kNobody = 65534;

}  // namespace

std::string ListFolder(const fs::path& folder) {
    // Directory iteration has no fixed order; the set sorts the names.
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    std::string list;
    for (const auto& name : names) {
        list += list.empty() ? "" : " ";
        list += name;
    }
    return list;
}

std::string RunRestricted(const std::function<std::string()>& action,
                          const std::function<void()>& limit) {
    return RunInChild([&] {
        // Groups go first and the user last: once the user ID is given up, the process may no
        // longer change its groups.
        if (::geteuid() == 0 &&
            (::setgroups(0, nullptr) != 0 || ::setresgid(kNobody, kNobody, kNobody) != 0 ||
             ::setresuid(kNobody, kNobody, kNobody) != 0)) {
            return std::string("cannot become nobody");
        }
        if (limit) {
            limit();
        }
        return action();
    });
}

void GiveToRestrictedUser(const fs::path& path) {
    if (::geteuid() == 0 && ::lchown(path.c_str(), kNobody, kNobody) != 0) {
        throw std::runtime_error("cannot give " + path.string() + " to nobody");
    }
}

}  // namespace velotrap::testing
