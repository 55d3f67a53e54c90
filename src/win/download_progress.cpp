/*
 * Puts up a small modal dialog with a download's figures, a bar and a Cancel button, and keeps the
 * program responsive between two reports of the transfer. The constructor builds the dialog over
 * its owner; each Update refreshes what has changed and then runs messages for up to one round.
 * Procedure turns Cancel, Escape and the close button into the flag cancelled_, which ends that
 * round and makes Update return false. The destructor enables the owner again and destroys the
 * window and its font, so the dialog lasts as long as the object.
 */
#include "win/download_progress.h"

#include <commctrl.h>

#include <algorithm>
#include <utility>

#include "core/error.h"
#include "core/update/update_check.h"
#include "win/dpi.h"
#include "win/modal_window.h"
#include "win/wide_text.h"

namespace velotrap::win {
namespace {

constexpr wchar_t kDialogClass[] = L"VelotrapDownloadProgress";
constexpr DWORD kDialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU;
constexpr int kTextLabel = 101;
constexpr int kProgressBar = 102;
// The bar counts thousandths, as an archive's size may exceed what the bar's range holds.
constexpr int kProgressSteps = 1000;

// Rounds up, so that a started kilobyte counts: 0 bytes give 0 KB, 1 byte gives 1 KB and 1025
// bytes give 2 KB.
std::wstring Kilobytes(std::uint64_t bytes) {
    return std::to_wstring((bytes + 1023) / 1024) + L" KB";
}

std::wstring ProgressText(std::uint64_t received, std::optional<std::uint64_t> total) {
    std::wstring text = Widen(kArchiveFileName) + L"\r\n" + Kilobytes(received);
    if (total) {
        text += L" / " + Kilobytes(*total);
    }
    return text;
}

}  // namespace

DownloadProgress::DownloadProgress(HWND owner, const std::wstring& caption) : owner_(owner) {
    RegisterDialogClass(kDialogClass, Procedure);
    const UINT dpi = owner != nullptr ? GetDpiForWindow(owner) : GetDpiForSystem();
    // The rectangle starts as the client area and is grown by the borders and caption. Its left
    // and top turn negative on the way, so the outer size is taken as a difference.
    RECT frame{0, 0, Scale(300, dpi), Scale(100, dpi)};
    AdjustWindowRectExForDpi(&frame, kDialogStyle, FALSE, WS_EX_DLGMODALFRAME, dpi);
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    dialog_ = CreateWindowExW(WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT, kDialogClass,
                              caption.c_str(), kDialogStyle, 0, 0, frame.right - frame.left,
                              frame.bottom - frame.top, owner, nullptr, instance, this);
    if (dialog_ == nullptr) {
        throw Error("The download's progress cannot be shown");
    }
    font_ = CreateFontW(-Scale(11, dpi), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                        OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                        DEFAULT_PITCH | FF_SWISS, L"MS Sans Serif");
    struct Place {
        int id;
        const wchar_t* windowClass;
        const wchar_t* text;
        DWORD style;
        int left, top, width, height;
    };
    // Cancel is made first, which puts it first in tab order. Its id has to be IDCANCEL, as the
    // dialog manager reports Escape under that id.
    const Place places[] = {
        {IDCANCEL, L"BUTTON", L"Cancel", BS_DEFPUSHBUTTON | WS_TABSTOP, 215, 68, 75, 25},
        {kTextLabel, L"STATIC", L"", SS_LEFT, 10, 8, 280, 28},
        {kProgressBar, PROGRESS_CLASSW, L"", 0, 10, 40, 280, 18},
    };
    for (const Place& place : places) {
        const HWND control = CreateWindowExW(
            0, place.windowClass, place.text, place.style | WS_CHILD | WS_VISIBLE,
            Scale(place.left, dpi), Scale(place.top, dpi), Scale(place.width, dpi),
            Scale(place.height, dpi), dialog_,
            reinterpret_cast<HMENU>(static_cast<INT_PTR>(place.id)), instance, nullptr);
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    }
    SendMessageW(GetDlgItem(dialog_, kProgressBar), PBM_SETRANGE32, 0, kProgressSteps);

    // Whether the owner was enabled is kept, so that the destructor does not enable a window that
    // was already disabled before.
    ownerWasEnabled_ = ShowModal(owner_, dialog_);
    SendMessageW(dialog_, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(dialog_, IDCANCEL)),
                 TRUE);
}

DownloadProgress::~DownloadProgress() {
    // The owner is enabled before the dialog goes: Windows would otherwise pass the activation to
    // some other window, as a disabled one cannot take it.
    if (ownerWasEnabled_) {
        EnableWindow(owner_, TRUE);
    }
    DestroyWindow(dialog_);
    DeleteObject(font_);
}

LRESULT CALLBACK DownloadProgress::Procedure(HWND window, UINT message, WPARAM wParam,
                                             LPARAM lParam) {
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        // The pointer passed to CreateWindowExW is stored with the window. Messages that come
        // before it is stored find null and get the default handling.
        SetWindowLongPtrW(window, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* self = reinterpret_cast<DownloadProgress*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self != nullptr &&
        (message == WM_CLOSE || (message == WM_COMMAND && LOWORD(wParam) == IDCANCEL))) {
        // Just the flag is set and the window stays, since Update still works on its controls; the
        // destructor removes it.
        self->cancelled_ = true;
        EnableWindow(GetDlgItem(window, IDCANCEL), FALSE);
        return 0;
    }
    return DefDlgProcW(window, message, wParam, lParam);
}

bool DownloadProgress::Update(std::uint64_t received, std::optional<std::uint64_t> total) {
    const HWND bar = GetDlgItem(dialog_, kProgressBar);
    // A total of zero counts as unknown, which also keeps the division below from dividing by
    // zero.
    const bool marquee = !total || *total == 0;
    if (marquee != marquee_) {
        const LONG_PTR style = GetWindowLongPtrW(bar, GWL_STYLE);
        // The style has to be in place before PBM_SETMARQUEE, which works on a bar that has it.
        SetWindowLongPtrW(bar, GWL_STYLE, marquee ? style | PBS_MARQUEE : style & ~PBS_MARQUEE);
        SendMessageW(bar, PBM_SETMARQUEE, marquee ? TRUE : FALSE, 0);
        // The size is known once the reply's header is in: the moving block drawn until then
        // goes, even when the position stays at zero.
        InvalidateRect(bar, nullptr, TRUE);
        marquee_ = marquee;
    }
    if (!marquee) {
        // More bytes than announced still give a full bar. For 1,500,000 of 2,000,000 bytes the
        // share is 0.75 and the position 750.
        const double share =
            static_cast<double>(std::min(received, *total)) / static_cast<double>(*total);
        SendMessageW(bar, PBM_SETPOS, static_cast<WPARAM>(share * kProgressSteps), 0);
    }
    std::wstring text = ProgressText(received, total);
    // Rounding to kilobytes often gives the same text twice; setting it again would make the label
    // flicker.
    if (text != shownText_) {
        SetDlgItemTextW(dialog_, kTextLabel, text.c_str());
        shownText_ = std::move(text);
    }
    // The messages run for one round, or until Cancel (the button, Escape or the title bar's
    // close) ends it early.
    const ULONGLONG roundEnd = GetTickCount64() + static_cast<ULONGLONG>(kDownloadRound.count());
    while (!cancelled_) {
        MSG message{};
        // The flag is tested before each message, so those queued behind a Cancel are left for the
        // next loop.
        while (!cancelled_ && PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) {
                // The program is ending: the main loop needs to see that too.
                PostQuitMessage(static_cast<int>(message.wParam));
                cancelled_ = true;
                break;
            }
            if (!IsDialogMessageW(dialog_, &message)) {
                TranslateMessage(&message);
                DispatchMessageW(&message);
            }
        }
        const ULONGLONG now = GetTickCount64();
        if (cancelled_ || now >= roundEnd) {
            break;
        }
        // Sleeps for the rest of the round or until input comes. The difference is above zero, as
        // the test before has left the loop otherwise.
        MsgWaitForMultipleObjectsEx(0, nullptr, static_cast<DWORD>(roundEnd - now), QS_ALLINPUT,
                                    MWMO_INPUTAVAILABLE);
    }
    return !cancelled_;
}

}  // namespace velotrap::win
