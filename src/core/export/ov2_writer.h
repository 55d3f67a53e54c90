#pragma once

#include <memory>

#include "core/export/point_file_info.h"
#include "core/export/point_writer.h"

namespace velotrap {

// The writer of an OV2 file: records only, no header, one simple POI record (type 2) per camera:
// the type byte, the record's length, longitude and latitude in 1/100000 degree, all
// little-endian 32-bit integers, then the name ending in a zero byte. The name is UTF-8, as
// current navigators of the family read it; the transliterated comment mode gives plain ASCII
// for older ones that read only Latin letters. Control characters are dropped. Cameras whose
// coordinates are no numbers or lie out of range are left out.
std::unique_ptr<PointWriter> MakeOv2Writer(const PointFileInfo& info);

}  // namespace velotrap
