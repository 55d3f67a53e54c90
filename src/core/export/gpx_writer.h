#pragma once

#include <string>

#include "core/export/poi_point.h"
#include "core/export/point_file_info.h"

namespace velotrap {

// A GPX 1.1 document in UTF-8: one "wpt" per camera with its name, the comment as "desc" (the
// speed limit after it, where the camera has one), the category as "sym" and "type".
void BeginGpx(std::string& out, const PointFileInfo& info);
// What ends every "wpt" of a file ("sym", "type"), rendered once for all its points.
std::string GpxPointTail(const PointFileInfo& info);
void AppendGpxPoint(std::string& out, std::string_view tail, const PoiPoint& point);
void EndGpx(std::string& out);

}  // namespace velotrap
