#pragma once

#include <windows.h>

namespace velotrap::win {

// Registers, once, a window class run by the system's dialog manager (tab order, default
// button, Enter and Escape) whose messages go to `procedure` first.
void RegisterDialogClass(const wchar_t* name, WNDPROC procedure);

// Centres `dialog` over `owner` (or the screen), disables `owner` and shows `dialog`. True when
// `owner` was enabled before, and is the caller's to enable again.
bool ShowModal(HWND owner, HWND dialog);

// Shows `dialog` as ShowModal does and runs its messages until `open` turns false, then
// enables and activates `owner` again.
void RunModal(HWND owner, HWND dialog, const bool& open);

}  // namespace velotrap::win
