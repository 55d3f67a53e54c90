#pragma once

#include <memory>
#include <string>

#include "core/export/poi_point.h"
#include "core/export/point_file_info.h"
#include "core/export/point_writer.h"

namespace velotrap {

// A GPX 1.1 document in UTF-8: one "wpt" per camera with its name, the comment as "desc" (the
// speed limit after it, where the camera has one), the category as "sym" and "type".
void BeginGpx(std::string& out, const PointFileInfo& info);
// What ends every "wpt" of a file ("sym", "type"), rendered once for all its points.
std::string GpxPointTail(const PointFileInfo& info);
void AppendGpxPoint(std::string& out, std::string_view tail, const PoiPoint& point);
void EndGpx(std::string& out);

// The writer of a GPX file; cameras whose coordinates are no numbers or lie out of range are
// left out.
std::unique_ptr<PointWriter> MakeGpxWriter(const PointFileInfo& info);

}  // namespace velotrap
