/*
 * Builds the icon and sound savers for a PoiFormat, choosing between PNG and BMP icons by the
 * format's icon extension; sounds are copied the same way for both.
 */
#include "core/export/format_savers.h"

#include "core/export/icon_sound.h"
#include "core/export/png_icon.h"

namespace velotrap {

IconSoundSavers MakeFormatSavers(const std::filesystem::path& iconLibrary,
                                 const std::filesystem::path& soundLibrary, PoiFormat format) {
    namespace fs = std::filesystem;
    // Decided once here and captured by value along with the path. Any extension other than ".png"
    // leads to SaveIcon and a BMP file.
    const bool png = IconExtension(format) == ".png";
    return {
        [iconLibrary, png](const fs::path& folder, const std::string& name,
                           const std::string& baseName) {
            if (png) {
                SavePngIcon(iconLibrary, folder, name, baseName);
            } else {
                SaveIcon(iconLibrary, folder, name, baseName);
            }
        },
        [soundLibrary](const fs::path& folder, const std::string& name,
                       const std::string& baseName) {
            SaveSound(soundLibrary, folder, name, baseName);
        },
    };
}

}  // namespace velotrap
