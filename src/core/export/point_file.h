#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/database/camera_record.h"
#include "core/export/export_formats.h"
#include "core/export/point_file_info.h"

namespace velotrap {

// The camera at a position of what is being written.
using CameraAt = std::function<CameraRecord(std::size_t)>;
// Takes the next bytes of the file; called with pieces of about a megabyte.
using ByteSink = std::function<void(std::string_view)>;

// Writes `count` cameras as one file of `format`. The result is how many the format left out.
std::size_t WritePointFile(const ExportFormat& format, const PointFileInfo& info, std::size_t count,
                           const CameraAt& cameraAt, const ByteSink& sink);

struct PointFileBytes {
    std::string bytes;
    std::size_t leftOut = 0;
};

// As WritePointFile, the whole file in memory.
PointFileBytes PointFile(const ExportFormat& format, const PointFileInfo& info,
                         const std::vector<CameraRecord>& cameras);

}  // namespace velotrap
