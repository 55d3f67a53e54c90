/*
 * Settles where the program keeps its settings and data. CurrentUserFolders reads the user's
 * folders from the environment, DecideLayout turns them into a layout according to a marker file
 * beside the program, and the two Create functions make an installed layout's folders on request.
 * Deciding creates nothing on disk; a missing variable or a failed creation is thrown as an Error.
 */
#include <cerrno>
#include <cstdlib>
#include <system_error>

#include "core/error.h"
#include "core/io/path_text.h"
#include "core/io/program_layout.h"
#include "core/io/windows/win32_file.h"

namespace velotrap {
namespace fs = std::filesystem;
namespace {

bool IsFile(const fs::path& path) {
    // A lookup that fails counts as no file: the overload with an error code does not throw.
    std::error_code error;
    return fs::is_regular_file(path, error);
}

std::string Environment(const wchar_t* name) {
    const wchar_t* value = ::_wgetenv(name);
    // An unset variable gives null, which must not reach the string conversion; UserFolder then
    // sees unset and empty alike.
    return value != nullptr ? Utf8(value) : "";
}

fs::path UserFolder(const std::string& folder, const char* variable) {
    if (folder.empty()) {
        throw Error(std::string("No folder for Velotrap's files: set ") + variable);
    }
    return Utf8ToPath(folder) / "Velotrap";
}

// The error number of a failed folder operation, whichever way the library reported it.
int FolderError(const std::error_code& error) {
    // A generic code is already an errno value; others are read as Win32 errors, so 5 (access
    // denied) becomes EACCES.
    return error.category() == std::generic_category()
               ? error.value()
               : PosixError(static_cast<DWORD>(error.value()));
}

void MakeFolders(const fs::path& folder) {
    const auto fail = [&folder](int posixError) {
        return Error("Cannot create folder \"" + PathToUtf8(folder) + "\". " +
                     ReasonText(posixError));
    };
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) {
        throw fail(FolderError(error));
    }
    // Checked on the disk as well, so that a name held by something other than a folder is
    // reported.
    if (!fs::is_directory(folder, error)) {
        throw fail(ENOTDIR);
    }
}

}  // namespace

ProgramLayout DecideLayout(const fs::path& programFolder, const UserFolders& user) {
    // Without the marker the user's folders are not consulted, so a portable layout does not need
    // APPDATA.
    if (!IsFile(programFolder / kInstalledMarker)) {
        return PortableLayout(programFolder);
    }
    ProgramLayout layout;
    layout.installed = true;
    layout.programFolder = programFolder;
    layout.configFolder = UserFolder(user.appData, "APPDATA");
    layout.dataFolder = UserFolder(user.localAppData, "LOCALAPPDATA");
    layout.sharedFolder = programFolder;
    return layout;
}

UserFolders CurrentUserFolders() {
    UserFolders user;
    user.home = Environment(L"USERPROFILE");
    user.appData = Environment(L"APPDATA");
    user.localAppData = Environment(L"LOCALAPPDATA");
    return user;
}

void CreateConfigFolder(const ProgramLayout& layout) {
    if (layout.installed) {
        MakeFolders(layout.configFolder);
    }
}

void CreateDataFolder(const ProgramLayout& layout) {
    if (layout.installed) {
        MakeFolders(layout.dataFolder);
    }
}

}  // namespace velotrap
