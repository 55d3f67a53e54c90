/*
 * Runs windows of the program's own classes as modal dialogs. A class is registered first, then a
 * window created from it is passed to RunModal, which uses ShowModal to place it and block its
 * owner, and then pumps messages. The dialog's own code ends the loop by clearing the flag that
 * `open` refers to.
 */
#include "win/modal_window.h"

namespace velotrap::win {

void RegisterDialogClass(const wchar_t* name, WNDPROC procedure) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    // A class name can be registered only once per module, so a repeated call stops here and the
    // first procedure stays.
    if (GetClassInfoExW(instance, name, &windowClass)) {
        return;
    }
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = procedure;
    // The dialog manager keeps its own data in these extra bytes of the window.
    windowClass.cbWndExtra = DLGWINDOWEXTRA;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));
    // The system expects a colour index plus one where a brush handle would go.
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = name;
    RegisterClassExW(&windowClass);
}

bool ShowModal(HWND owner, HWND dialog) {
    RECT frame{};
    GetWindowRect(dialog, &frame);
    RECT over{};
    if (owner == nullptr || !IsWindowVisible(owner) || !GetWindowRect(owner, &over)) {
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &over, 0);
    }
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    // Half the spare room goes on each side: an owner from 100 to 900 and a dialog 300 wide give
    // 100 + (800 - 300) / 2 = 350.
    SetWindowPos(dialog, nullptr, over.left + (over.right - over.left - width) / 2,
                 over.top + (over.bottom - over.top - height) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    // Remembered so that an owner already disabled by someone else is not enabled when this dialog
    // ends.
    const bool ownerWasEnabled = owner != nullptr && IsWindowEnabled(owner);
    if (ownerWasEnabled) {
        EnableWindow(owner, FALSE);
    }
    ShowWindow(dialog, SW_SHOW);
    return ownerWasEnabled;
}

void RunModal(HWND owner, HWND dialog, const bool& open) {
    const bool ownerWasEnabled = ShowModal(owner, dialog);
    MSG message{};
    // `open` is a reference, read afresh after each message, since a handler run below is what
    // changes it.
    while (open) {
        const BOOL got = GetMessageW(&message, nullptr, 0, 0);
        if (got <= 0) {
            // The program is ending: the main loop needs to see that too.
            PostQuitMessage(static_cast<int>(message.wParam));
            break;
        }
        // Messages used for Tab, Enter or Escape are finished here and must not be dispatched a
        // second time.
        if (!IsDialogMessageW(dialog, &message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    if (ownerWasEnabled) {
        EnableWindow(owner, TRUE);
        SetActiveWindow(owner);
    }
}

}  // namespace velotrap::win
