/*
 * Pairs the icon and sound libraries with the functions that copy out of them. The library paths
 * come from the program layout or from one folder, and MakeSavers binds them to the format's icon
 * function and to SaveSound.
 */
#include "core/export/export_savers.h"

#include "core/export/icon_sound.h"

namespace velotrap {

namespace fs = std::filesystem;

ResourceLibraries LayoutLibraries(const ProgramLayout& layout) {
    return {layout.ResourceLibrary(kIconLibraryName), layout.ResourceLibrary(kSoundLibraryName)};
}

ResourceLibraries LibrariesIn(const fs::path& folder) {
    return {folder / kIconLibraryName, folder / kSoundLibraryName};
}

IconSoundSavers MakeSavers(const ExportFormat& format, const ResourceLibraries& libraries) {
    // Both lambdas hold their own copies of the function pointer and path, so the savers may
    // outlive `format` and `libraries`.
    return {
        [save = format.icon.save, library = libraries.icons](
            const fs::path& folder, const std::string& name, const std::string& baseName) {
            save(library, folder, name, baseName);
        },
        [library = libraries.sound](const fs::path& folder, const std::string& name,
                                    const std::string& baseName) {
            SaveSound(library, folder, name, baseName);
        },
    };
}

}  // namespace velotrap
