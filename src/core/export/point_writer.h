#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "core/database/camera_record.h"
#include "core/export/poi_point.h"
#include "core/export/point_file_info.h"

namespace velotrap {

class PointFormatWriter;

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
    // The writer as one of points (GPX, KML, OV2), which the converter hands each record's point
    // straight from its fields; null for a writer that writes each camera's line and CR LF and
    // nothing else (CSV): the converter then builds the line straight into the file's bytes.
    virtual const PointFormatWriter* Points() const { return nullptr; }
};

// A writer of one point per camera, each written in place in room made once for its longest
// form. A camera from a line and one from a record's fields go through the same WritePoint.
class PointFormatWriter : public PointWriter {
public:
    bool Append(std::string& out, const CameraRecord& camera) final;
    const PointFormatWriter* Points() const final { return this; }
    // The most bytes WritePoint writes for the point, bytes past its end included.
    virtual std::size_t MaxPointLength(const PoiPoint& point) const = 0;
    // Writes the point at `out` and returns its end.
    virtual char* WritePoint(char* out, const PoiPoint& point) const = 0;
};

// Makes the writer of one file of a format.
using PointWriterMaker = std::unique_ptr<PointWriter> (*)(const PointFileInfo& info);

}  // namespace velotrap
