#pragma once

#include <cstddef>
#include <vector>

#include "core/database/camera_record.h"
#include "core/database/poi_line.h"
#include "core/text/line_store.h"

namespace velotrap {

// The cameras of one category in the order they were filed: their POI lines, and the shape of
// each line, so that a writer gets the record's parts without reading the line again.
class CameraList {
public:
    std::size_t size() const { return lines_.size(); }
    bool empty() const { return lines_.empty(); }
    CameraRecord operator[](std::size_t i) const { return RecordOf(lines_[i], shapes_[i]); }
    const LineStore& Lines() const { return lines_; }

    // Builds the POI line of a record and files it last.
    void Append(const PoiLineParts& parts, CommentMode mode) {
        PoiLineShape shape;
        lines_.AppendWritten(MaxPoiLineLength(parts),
                             [&](char* out) { return WritePoiLine(out, parts, mode, shape); });
        shapes_.push_back(shape);
    }

private:
    LineStore lines_;
    std::vector<PoiLineShape> shapes_;
};

}  // namespace velotrap
