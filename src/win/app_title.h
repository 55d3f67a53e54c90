#pragma once

#include <string>

#include "core/desktop/window_text.h"
#include "win/wide_text.h"

namespace velotrap::win {

// The application's title as the system's boxes take it.
inline const wchar_t* ApplicationTitle() {
    static const std::wstring title = Widen(velotrap::kApplicationTitleUtf8);
    return title.c_str();
}
inline constexpr const wchar_t* kOpenFolderCaption = L"Open folder";

}  // namespace velotrap::win
