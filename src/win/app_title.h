#pragma once

namespace velotrap::win {

// The application's title: the caption of every plain message box and error box.
inline constexpr const wchar_t* kApplicationTitle = L"VelotrapCSV";
inline constexpr const wchar_t* kOpenFolderCaption = L"Open folder";

}  // namespace velotrap::win
