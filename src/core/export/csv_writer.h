#pragma once

#include <memory>

#include "core/export/point_writer.h"

namespace velotrap {

// CSV files: every POI line as the load built it, each followed by CR LF, in code page 1251.
// No camera is left out.
std::unique_ptr<PointWriter> MakeCsvWriter(const PointFileInfo& info);

}  // namespace velotrap
