#pragma once

#include <windows.h>

#include <filesystem>
#include <optional>
#include <string>

namespace velotrap::win {

// The error box: error icon, OK, the application's title. `text` is UTF-8.
void ShowErrorText(HWND owner, const std::string& text);
// An error's message as the error box shows it (with its full stop).
void ShowErrorMessage(HWND owner, const std::string& message);
// A plain box: no icon, OK, the application's title.
void ShowPlainMessage(HWND owner, const std::string& text);
// The closing message of an export: OK, and "Open folder", which shows `folder` in the shell.
void ShowFilesCreated(HWND owner, const std::string& text, const std::filesystem::path& folder);
// A question under `caption`, Yes (the default) or No, with the question icon.
bool AskYesNo(HWND owner, const std::wstring& caption, const std::string& question);
// The system's file-open dialog for a database; nothing when the user cancels.
std::optional<std::filesystem::path> ChooseDatabaseFile(HWND owner);

}  // namespace velotrap::win
