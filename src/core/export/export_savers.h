#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "core/export/export_formats.h"
#include "core/io/program_layout.h"

namespace velotrap {

// Copies an icon or a sound out of a resource library into `folder`, named after `baseName`.
// Empty functions write nothing.
using ResourceSaver =
    std::function<void(const std::filesystem::path& folder, const std::string& resourceName,
                       const std::string& baseName)>;
struct IconSoundSavers {
    ResourceSaver saveIcon;
    ResourceSaver saveSound;
};

// Where icons.dll and sound.dll are read from.
struct ResourceLibraries {
    std::filesystem::path icons;
    std::filesystem::path sound;
};

// Where the layout keeps them: the user's own copies, else the program's.
ResourceLibraries LayoutLibraries(const ProgramLayout& layout);

// Both in one folder.
ResourceLibraries LibrariesIn(const std::filesystem::path& folder);

// The export's savers for a format: its kind of icon out of the icon library, the sound as it
// is out of the sound library.
IconSoundSavers MakeSavers(const ExportFormat& format, const ResourceLibraries& libraries);

}  // namespace velotrap
