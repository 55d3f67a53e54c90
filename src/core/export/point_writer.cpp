/*
 * Appends a camera by making room for its longest form, writing in place and cutting the buffer
 * back to the real end.
 */
#include "core/export/point_writer.h"

namespace velotrap {

bool PointFormatWriter::Append(std::string& out, const CameraRecord& camera) {
    const auto point = PointOf(camera);
    if (!point) {
        return false;
    }
    const std::size_t size = out.size();
    out.resize(size + MaxPointLength(*point));
    // The address is taken after the resize, which may move the buffer.
    char* const end = WritePoint(out.data() + size, *point);
    out.resize(static_cast<std::size_t>(end - out.data()));
    return true;
}

}  // namespace velotrap
