#pragma once

#include <string>
#include <string_view>

#include "core/update/program_info.h"

namespace velotrap {

// The window's caption: "<name> (ver. a.b.c.d)".
std::string WindowCaption(const ProgramInfo& info);

// An error's message as the error box shows it, in UTF-8: with the box's full stop, and read
// as code page 1251 when it is not valid UTF-8 (messages carry file names in the system's
// encoding, UTF-8, and database fields in code page 1251).
std::string ErrorBoxDisplayText(std::string_view message);

}  // namespace velotrap
