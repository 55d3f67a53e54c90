#pragma once

#include <windows.h>

namespace velotrap::win {

// Registers, once, a window class run by the system's dialog manager (tab order, default
// button, Enter and Escape) whose messages go to `procedure` first.
void RegisterDialogClass(const wchar_t* name, WNDPROC procedure);

// Centres `dialog` over `owner` (or the screen), shows it and runs its messages with `owner`
// disabled until `open` turns false.
void RunModal(HWND owner, HWND dialog, const bool& open);

}  // namespace velotrap::win
