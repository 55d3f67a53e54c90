/*
 * Decides where an installed or portable program keeps its files on a POSIX system, and creates
 * the folders it writes to. CurrentUserFolders gathers the environment's values, DecideLayout
 * turns them and the program's folder into paths without creating anything, and the two Create
 * functions make the folders later. They do nothing for a portable layout.
 */
#include "core/io/program_layout.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "core/error.h"
#include "core/io/path_text.h"

namespace velotrap {
namespace fs = std::filesystem;
namespace {

bool IsFile(const fs::path& path) {
    std::error_code error;
    return fs::is_regular_file(path, error);
}

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// An XDG base folder: the variable's value when it is an absolute path (a relative one is
// ignored, as the XDG rules say), else the fallback below the home folder.
fs::path BaseFolder(const std::string& variable, const std::string& home,
                    const fs::path& fallback) {
    if (!variable.empty() && variable.front() == '/') {
        return variable;
    }
    // Reached only when the variable was unusable, so a program with both XDG variables set to
    // absolute paths runs without a home folder.
    if (home.empty()) {
        throw Error("No home folder for Velotrap's files: set HOME");
    }
    return Utf8ToPath(home) / fallback;
}

// Makes every missing folder of `folder`, from the outermost, with `mode` (less the umask).
void MakeFolders(const fs::path& folder, mode_t mode) {
    fs::path built;
    for (const auto& part : folder) {
        built /= part;
        // A leading "/" needs no creating, and a trailing slash yields an empty last part.
        if (part.empty() || part == "/") {
            continue;
        }
        // Trying mkdir first and accepting EEXIST also copes with another process making the same
        // folder meanwhile.
        if (::mkdir(built.c_str(), mode) == 0 || errno == EEXIST) {
            continue;
        }
        throw Error("Cannot create folder \"" + PathToUtf8(built) + "\". " + std::strerror(errno));
    }
    std::error_code error;
    // EEXIST is also given for a plain file of that name, so success is settled only here.
    if (!fs::is_directory(folder, error)) {
        throw Error("Cannot create folder \"" + PathToUtf8(folder) + "\". " +
                    std::strerror(ENOTDIR));
    }
}

}  // namespace

ProgramLayout DecideLayout(const fs::path& programFolder, const UserFolders& user) {
    fs::path folder = programFolder.lexically_normal();
    // A trailing slash would hide the folder's name: "/usr/bin/" becomes "/usr/bin" here, so the
    // name is "bin" and shared is "/usr/share/velotrap".
    if (!folder.has_filename()) {
        folder = folder.parent_path();
    }
    const fs::path shared = folder.parent_path() / "share" / "velotrap";
    if (folder.filename() != "bin" || !IsFile(shared / kInstalledMarker)) {
        return PortableLayout(programFolder);
    }
    ProgramLayout layout;
    layout.installed = true;
    layout.programFolder = programFolder;
    layout.configFolder = BaseFolder(user.xdgConfigHome, user.home, ".config") / "velotrap";
    layout.dataFolder = BaseFolder(user.xdgDataHome, user.home, ".local/share") / "velotrap";
    layout.sharedFolder = shared;
    return layout;
}

UserFolders CurrentUserFolders() {
    UserFolders user{Environment("HOME"), Environment("XDG_CONFIG_HOME"),
                     Environment("XDG_DATA_HOME")};
    if (user.home.empty()) {
        // An empty HOME counts as unset; the account's entry is asked next, and home stays empty
        // if that fails too.
        if (const passwd* account = ::getpwuid(::getuid()); account != nullptr) {
            user.home = account->pw_dir != nullptr ? account->pw_dir : "";
        }
    }
    return user;
}

void CreateConfigFolder(const ProgramLayout& layout) {
    if (layout.installed) {
        // The mode also applies to missing parents, so a newly made ~/.config is private as well.
        MakeFolders(layout.configFolder, S_IRWXU);
    }
}

void CreateDataFolder(const ProgramLayout& layout) {
    if (layout.installed) {
        MakeFolders(layout.dataFolder, S_IRWXU | S_IRGRP | S_IXGRP | S_IROTH | S_IXOTH);
    }
}

}  // namespace velotrap
