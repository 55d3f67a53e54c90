#include "core/export/format_savers.h"

#include "core/export/icon_sound.h"
#include "core/export/png_icon.h"

namespace velotrap {

IconSoundSavers MakeFormatSavers(const std::filesystem::path& resourceFolder, PoiFormat format) {
    IconSoundSavers savers = MakeIconSoundSavers(resourceFolder);
    if (IconExtension(format) == ".png") {
        savers.saveIcon = [icons = resourceFolder / kIconLibraryName](
                              const std::filesystem::path& folder, const std::string& name,
                              const std::string& baseName) {
            SavePngIcon(icons, folder, name, baseName);
        };
    }
    return savers;
}

}  // namespace velotrap
