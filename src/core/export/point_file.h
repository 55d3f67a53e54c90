#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/export/poi_format.h"
#include "core/export/point_file_info.h"

namespace velotrap {

// The line at a position of what is being written.
using PoiLineAt = std::function<std::string_view(std::size_t)>;
// Takes the next bytes of the file; called with pieces of about a megabyte.
using ByteSink = std::function<void(std::string_view)>;

// Writes the cameras of `count` POI lines as one GPX, KML or OV2 file (not CSV, whose lines are
// written as they stand). A line whose coordinates are no numbers or lie out of range is left
// out; the result is how many were.
std::size_t WritePointFile(PoiFormat format, const PointFileInfo& info, std::size_t count,
                           const PoiLineAt& lineAt, const ByteSink& sink);

struct PointFileBytes {
    std::string bytes;
    std::size_t leftOut = 0;
};

// As WritePointFile, the whole file in memory.
PointFileBytes PointFile(PoiFormat format, const PointFileInfo& info,
                         const std::vector<std::string_view>& lines);

}  // namespace velotrap
