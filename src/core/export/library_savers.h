#pragma once

#include <filesystem>

#include "core/export/csv_export.h"

namespace velotrap {

// The export's savers for an icon library and a sound library that may lie in different
// folders (an installed program prefers the user's own copy of each).
IconSoundSavers MakeLibrarySavers(const std::filesystem::path& iconLibrary,
                                  const std::filesystem::path& soundLibrary);

}  // namespace velotrap
