#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

#include "core/export/poi_format.h"

namespace velotrap {

// "Files created in folder CSV!", with the format's folder named for the other formats.
std::string FilesCreatedMessage(PoiFormat format);

// The closing line of an export that left cameras out of a GPX, KML or OV2 file:
// "N cameras left out: coordinates out of range".
std::string LeftOutMessage(std::size_t leftOut);

// The format's own output folder in the folder that holds "csv" (the program's folder, or the
// user's data folder when installed): "csv", "gpx", "kml" or "ov2", with a trailing separator
// as the working state keeps the CSV folder.
std::filesystem::path FormatFolder(const std::filesystem::path& dataFolder, PoiFormat format);

}  // namespace velotrap
