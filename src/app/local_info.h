#pragma once

#include <QString>
#include <string>

#include "core/update/version.h"

namespace velotrap::app {

// This program as the update check knows it: its name, its own version and the address of
// the update list.
struct LocalProgramInfo {
    std::string Name;
    VersionPair Version;
    std::string Url;
};

LocalProgramInfo MakeLocalInfo();

// The window's caption: "<name> (ver. a.b.c.d)".
QString WindowCaption(const LocalProgramInfo& info);

}  // namespace velotrap::app
