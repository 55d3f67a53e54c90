/*
 * Builds savers that always write icons as BMP and sounds unchanged, from two separately given
 * libraries.
 */
#include "core/export/library_savers.h"

#include <string>

#include "core/export/icon_sound.h"

namespace velotrap {

IconSoundSavers MakeLibrarySavers(const std::filesystem::path& iconLibrary,
                                  const std::filesystem::path& soundLibrary) {
    // Each lambda owns a copy of its path, so the arguments need not outlive the call.
    return {
        [iconLibrary](const std::filesystem::path& folder, const std::string& name,
                      const std::string& baseName) {
            SaveIcon(iconLibrary, folder, name, baseName);
        },
        [soundLibrary](const std::filesystem::path& folder, const std::string& name,
                       const std::string& baseName) {
            SaveSound(soundLibrary, folder, name, baseName);
        },
    };
}

}  // namespace velotrap
