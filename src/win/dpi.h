#pragma once

#include <windows.h>

namespace velotrap::win {

// The window is laid out in pixels of a 96-DPI screen; on another screen every size grows with
// the screen's DPI.
inline int Scale(int pixels, UINT dpi) {
    return MulDiv(pixels, static_cast<int>(dpi), 96);
}

}  // namespace velotrap::win
