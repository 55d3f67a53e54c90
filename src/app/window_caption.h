#pragma once

#include <QString>

#include "core/update/program_info.h"

namespace velotrap::app {

// The window's caption: "<name> (ver. a.b.c.d)".
QString WindowCaption(const ProgramInfo& info);

}  // namespace velotrap::app
