#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>

namespace velotrap::win {

// The download's progress dialog under the window's caption: what has come of how much (a
// moving bar when the server announced no size) and Cancel. While it is open the main window is
// disabled; each update lets the messages run, so the dialog paints and Cancel acts between two
// pieces of the transfer.
class DownloadProgress {
public:
    DownloadProgress(HWND owner, const std::wstring& caption);
    ~DownloadProgress();
    DownloadProgress(const DownloadProgress&) = delete;
    DownloadProgress& operator=(const DownloadProgress&) = delete;

    // False once Cancel has been pressed (or the dialog closed).
    bool Update(std::uint64_t received, std::optional<std::uint64_t> total);

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    HWND owner_;
    HWND dialog_ = nullptr;
    HFONT font_ = nullptr;
    bool ownerWasEnabled_ = false;
    bool cancelled_ = false;
    bool marquee_ = false;
};

}  // namespace velotrap::win
