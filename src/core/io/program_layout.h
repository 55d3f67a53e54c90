#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace velotrap {

// Where the program finds its read-only files and puts what it writes. Portable: everything
// lies beside the program, in its folder. Installed: on Linux the program lies in <prefix>/bin,
// its read-only files in <prefix>/share/velotrap; on Windows its read-only files lie beside it;
// what it writes goes to the user's folders.
struct ProgramLayout {
    bool installed = false;
    std::filesystem::path programFolder;
    // config.ini
    std::filesystem::path configFolder;
    // The folder "csv" and the downloaded archive; the user's own resource libraries.
    std::filesystem::path dataFolder;
    // The resource libraries and the sample database that come with the program.
    std::filesystem::path sharedFolder;

    // The output folder "csv", with its trailing separator.
    std::filesystem::path CsvFolder() const { return dataFolder / "csv" / ""; }
    // A resource library (icons.dll, sound.dll): the user's own copy in the data folder when
    // there is one, else the one that came with the program.
    std::filesystem::path ResourceLibrary(std::string_view name) const;
};

// What decides the user's folders, as the environment gives it.
struct UserFolders {
    std::string home;               // $HOME, or the home folder of the user's account
    std::string xdgConfigHome;      // $XDG_CONFIG_HOME, empty when unset
    std::string xdgDataHome;        // $XDG_DATA_HOME, empty when unset
    std::string appData = {};       // Windows: %APPDATA%, empty when unset
    std::string localAppData = {};  // Windows: %LOCALAPPDATA%, empty when unset
};

// The file an install puts into <prefix>/share/velotrap (Linux: beside a folder "bin") or
// beside the program (Windows): it tells an installed program from a portable one.
inline constexpr std::string_view kInstalledMarker = "installed-layout";

// Everything beside the program.
ProgramLayout PortableLayout(const std::filesystem::path& programFolder);

// The layout of a program lying in `programFolder`. Installed when that folder is named "bin"
// and ../share/velotrap beside it holds the install's marker; whether any folder is writable
// plays no part. The user's folders follow the XDG rules: $XDG_CONFIG_HOME/velotrap and
// $XDG_DATA_HOME/velotrap when those are absolute paths, else ~/.config/velotrap and
// ~/.local/share/velotrap. Raises Error when an installed program finds no home folder.
// On Windows: installed when the marker lies in `programFolder`; config.ini then goes to
// %APPDATA%\Velotrap and the rest to %LOCALAPPDATA%\Velotrap (Error when either is unset).
ProgramLayout DecideLayout(const std::filesystem::path& programFolder, const UserFolders& user);

// The user's folders from the environment of this process.
UserFolders CurrentUserFolders();

// The layout of the running program.
ProgramLayout CurrentLayout();

// Create the configuration folder (readable by the user alone) or the data folder of an
// installed layout, with their missing parents; nothing for a portable layout, whose folder
// is the program's. Raise Error when a folder cannot be made.
void CreateConfigFolder(const ProgramLayout& layout);
void CreateDataFolder(const ProgramLayout& layout);

}  // namespace velotrap
