/*
 * Shows the program's message boxes and its file-open dialog over an owner window, turning UTF-8
 * text into UTF-16 on the way. The calls are modal: they return once the user has closed the box.
 * An error message first gets its display form from ErrorBoxDisplayText, then takes the same path
 * as ready-made error text. Answers go back to the caller, except for the folder button, which is
 * acted on here.
 */
#include "win/message_boxes.h"

#include <commctrl.h>
#include <commdlg.h>
#include <shellapi.h>

#include "core/desktop/window_text.h"
#include "win/app_title.h"
#include "win/wide_text.h"

namespace velotrap::win {
namespace {

// Has to differ from IDOK, because both buttons are reported through the same `pressed` value.
constexpr int kOpenFolderButton = 100;

}  // namespace

void ShowErrorText(HWND owner, const std::string& text) {
    MessageBoxW(owner, Widen(text).c_str(), ApplicationTitle(), MB_OK | MB_ICONERROR);
}

void ShowErrorMessage(HWND owner, const std::string& message) {
    ShowErrorText(owner, ErrorBoxDisplayText(message));
}

void ShowPlainMessage(HWND owner, const std::string& text) {
    MessageBoxW(owner, Widen(text).c_str(), ApplicationTitle(), MB_OK);
}

void ShowFilesCreated(HWND owner, const std::string& text, const std::filesystem::path& folder) {
    const std::wstring content = Widen(text);
    // `config` holds only pointers to `open` and `content`, so both must live until
    // TaskDialogIndirect returns.
    const TASKDIALOG_BUTTON open{kOpenFolderButton, kOpenFolderCaption};
    TASKDIALOGCONFIG config{};
    config.cbSize = sizeof(config);
    config.hwndParent = owner;
    config.dwFlags = TDF_POSITION_RELATIVE_TO_WINDOW;
    config.dwCommonButtons = TDCBF_OK_BUTTON;
    config.pszWindowTitle = ApplicationTitle();
    config.pszContent = content.c_str();
    config.cButtons = 1;
    config.pButtons = &open;
    config.nDefaultButton = IDOK;
    int pressed = IDOK;
    if (SUCCEEDED(TaskDialogIndirect(&config, &pressed, nullptr, nullptr)) &&
        pressed == kOpenFolderButton) {
        ShellExecuteW(owner, L"open", folder.wstring().c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    }
}

bool AskYesNo(HWND owner, const std::wstring& caption, const std::string& question) {
    return MessageBoxW(owner, Widen(question).c_str(), caption.c_str(),
                       MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON1) == IDYES;
}

std::optional<std::filesystem::path> ChooseDatabaseFile(HWND owner) {
    // Each filter is a caption and a pattern; the list ends with an empty pair.
    static constexpr wchar_t kFilters[] = L"SpeedCam files (*.txt)\0*.txt\0All files (*.*)\0*.*\0";
    // Filled with nulls, so the dialog starts with an empty file name; the size counts the
    // terminating null.
    std::wstring file(32768, L'\0');
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof(dialog);
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = kFilters;
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = file.data();
    dialog.nMaxFile = static_cast<DWORD>(file.size());
    // The folder must exist, but nothing here demands that the file does, so the caller still has
    // to cope with a failing open.
    dialog.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_PATHMUSTEXIST;
    // A cancelled dialog and a failed one both end here.
    if (!GetOpenFileNameW(&dialog)) {
        return std::nullopt;
    }
    // The buffer keeps its full length after the call. Cutting at the first null leaves 8
    // characters for C:\a.txt instead of 32768.
    file.resize(wcslen(file.c_str()));
    return std::filesystem::path(file);
}

}  // namespace velotrap::win
