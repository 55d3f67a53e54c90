#pragma once

#include <memory>
#include <string>

#include "core/database/camera_record.h"
#include "core/export/point_file_info.h"

namespace velotrap {

// Writes the cameras of one file of a format into a buffer of bytes, one camera at a time, so
// that a file can be written while its cameras are still being read.
class PointWriter {
public:
    virtual ~PointWriter() = default;
    // What opens the file, before its first camera.
    virtual void Begin(std::string& out) = 0;
    // Appends one camera; false when the format cannot take it and it is left out.
    virtual bool Append(std::string& out, const CameraRecord& camera) = 0;
    // What closes the file, after its last camera.
    virtual void End(std::string& out) = 0;
    // Whether Append writes the camera's line and CR LF and nothing else: the converter then
    // builds the line straight into the file's bytes.
    virtual bool WritesLines() const { return false; }
};

// Makes the writer of one file of a format.
using PointWriterMaker = std::unique_ptr<PointWriter> (*)(const PointFileInfo& info);

}  // namespace velotrap
