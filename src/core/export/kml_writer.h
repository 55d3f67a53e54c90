#pragma once

#include <string>

#include "core/export/poi_point.h"
#include "core/export/point_file_info.h"
#include "core/export/point_writer.h"

namespace velotrap {

// A KML 2.2 document in UTF-8: one "Document" named after the file, a "Style" whose icon is the
// picture beside the file (when there is one), and one "Placemark" per camera with its name,
// the comment and speed limit as "description", and a "Point".
void BeginKml(std::string& out, const PointFileInfo& info);
void AppendKmlPoint(std::string& out, const PointFileInfo& info, const PoiPoint& point);
void EndKml(std::string& out);

// The writer of a KML file; cameras whose coordinates are no numbers or lie out of range are
// left out.
std::unique_ptr<PointWriter> MakeKmlWriter(const PointFileInfo& info);

}  // namespace velotrap
