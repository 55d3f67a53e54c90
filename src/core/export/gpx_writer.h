#pragma once

#include <memory>
#include <string>

#include "core/export/point_file_info.h"
#include "core/export/point_writer.h"

namespace velotrap {

// The writer of a GPX 1.1 document in UTF-8: one "wpt" per camera with its name, the comment as
// "desc" (the speed limit after it, where the camera has one), the category as "sym" and
// "type". Cameras whose coordinates are no numbers or lie out of range are left out.
std::unique_ptr<PointWriter> MakeGpxWriter(const PointFileInfo& info);

}  // namespace velotrap
