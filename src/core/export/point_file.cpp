/*
 * Streams cameras through a format's writer into one buffer and hands it to a sink piece by piece;
 * PointFile takes the same path with a sink that gathers the pieces in a string.
 */
#include "core/export/point_file.h"

namespace velotrap {
namespace {

constexpr std::size_t kPieceSize = std::size_t{1} << 20;

}  // namespace

std::size_t WritePointFile(const ExportFormat& format, const PointFileInfo& info, std::size_t count,
                           const CameraAt& cameraAt, const ByteSink& sink) {
    const auto writer = format.makeWriter(info);
    std::string out;
    // A piece is handed on only after the camera that fills it, so a quarter more than 1 MiB is
    // reserved to spare a regrowth.
    out.reserve(kPieceSize + kPieceSize / 4);
    writer->Begin(out);
    std::size_t leftOut = 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (!writer->Append(out, cameraAt(i))) {
            ++leftOut;
        }
        if (out.size() >= kPieceSize) {
            sink(out);
            // The sink's view ends here: it must have used or copied the bytes before returning.
            out.clear();
        }
    }
    writer->End(out);
    if (!out.empty()) {
        sink(out);
    }
    return leftOut;
}

PointFileBytes PointFile(const ExportFormat& format, const PointFileInfo& info,
                         const std::vector<CameraRecord>& cameras) {
    PointFileBytes file;
    file.leftOut = WritePointFile(
        format, info, cameras.size(), [&cameras](std::size_t i) { return cameras[i]; },
        [&file](std::string_view bytes) { file.bytes += bytes; });
    return file;
}

}  // namespace velotrap
