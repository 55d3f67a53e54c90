#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "core/update/program_info.h"

namespace velotrap {

// The application's title: the program's name on the task bar and the title of every plain
// message box and error box.
inline constexpr std::string_view kApplicationTitleUtf8 = "VelotrapCSV";

// The connection settings dialog's title, also the hint of the button that opens it.
inline constexpr std::string_view kConnectionSettingsTitle = "Настройки подключения";

// The widest category caption: the summary's first column fits it.
inline constexpr std::string_view kWidestCategoryCaption = "Лежачий_полицейский";

// The window's caption: "<name> (ver. a.b.c.d)".
std::string WindowCaption(const ProgramInfo& info);

// A closing message with the full path of the folder it speaks of on a line below it, as the
// converter prints it: "<text>\nFolder: <folder>".
std::string ClosingText(std::string_view text, const std::filesystem::path& folder);

// An error's message as the error box shows it, in UTF-8: with the box's full stop, and read
// as code page 1251 when it is not valid UTF-8 (messages carry file names in the system's
// encoding, UTF-8, and database fields in code page 1251).
std::string ErrorBoxDisplayText(std::string_view message);

}  // namespace velotrap
