#pragma once

#include <windows.h>

#include <filesystem>

namespace velotrap::win {

// The connection settings dialog over config.ini in `configFolder`, modal over `owner`. It shows
// the file's settings when it opens and writes them back however it is closed (OK, Enter,
// Escape, the title bar's close button). A port that is no number keeps it open and says why;
// a file that cannot be written offers to close without saving.
void RunConnectionDialog(HWND owner, const std::filesystem::path& configFolder,
                         const std::filesystem::path& keyFile);

}  // namespace velotrap::win
