#pragma once

#include <memory>
#include <string>

#include "core/export/point_file_info.h"
#include "core/export/point_writer.h"

namespace velotrap {

// The writer of a KML 2.2 document in UTF-8: one "Document" named after the file, a "Style"
// whose icon is the picture beside the file (when there is one), and one "Placemark" per camera
// with its name, the comment and speed limit as "description", and a "Point". Cameras whose
// coordinates are no numbers or lie out of range are left out.
std::unique_ptr<PointWriter> MakeKmlWriter(const PointFileInfo& info);

}  // namespace velotrap
