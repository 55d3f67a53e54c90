#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>

namespace velotrap::win {

// The download's progress dialog under the window's caption: what has come of how much (a
// moving bar when the server announced no size) and Cancel. While it is open the main window is
// disabled. The transfer runs on a thread of its own; each update lets the messages run for up
// to one round (kDownloadRound), so that the dialog paints and Cancel acts at once.
class DownloadProgress {
public:
    DownloadProgress(HWND owner, const std::wstring& caption);
    ~DownloadProgress();
    DownloadProgress(const DownloadProgress&) = delete;
    DownloadProgress& operator=(const DownloadProgress&) = delete;

    // Shows the figures and runs the messages for up to kDownloadRound, ending early on Cancel;
    // false once Cancel has been pressed (or the dialog closed).
    bool Update(std::uint64_t received, std::optional<std::uint64_t> total);

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    HWND owner_;
    HWND dialog_ = nullptr;
    HFONT font_ = nullptr;
    bool ownerWasEnabled_ = false;
    bool cancelled_ = false;
    bool marquee_ = false;
    std::wstring shownText_;
};

}  // namespace velotrap::win
