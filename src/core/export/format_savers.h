#pragma once

#include <filesystem>

#include "core/export/csv_export.h"
#include "core/export/poi_format.h"

namespace velotrap {

// The export's savers for the libraries `iconLibrary` (icons.dll) and `soundLibrary`
// (sound.dll), with the icons in the picture format that files of `format` are read with: BMP
// beside CSV and OV2 files, PNG with a transparent background beside GPX and KML files.
IconSoundSavers MakeFormatSavers(const std::filesystem::path& iconLibrary,
                                 const std::filesystem::path& soundLibrary, PoiFormat format);

}  // namespace velotrap
