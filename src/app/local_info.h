#pragma once

#include <QString>

#include "core/update/program_info.h"

namespace velotrap::app {

// This program as the update check knows it: its name, its own version and the built-in
// address of the update list (config.ini may name another one).
ProgramInfo MakeLocalInfo();

// The window's caption: "<name> (ver. a.b.c.d)".
QString WindowCaption(const ProgramInfo& info);

}  // namespace velotrap::app
