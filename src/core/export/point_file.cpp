#include "core/export/point_file.h"

#include <stdexcept>

#include "core/export/gpx_writer.h"
#include "core/export/kml_writer.h"
#include "core/export/ov2_writer.h"

namespace velotrap {
namespace {

constexpr std::size_t kPieceSize = std::size_t{1} << 20;

}  // namespace

std::size_t WritePointFile(PoiFormat format, const PointFileInfo& info, std::size_t count,
                           const PoiLineAt& lineAt, const ByteSink& sink) {
    if (format == PoiFormat::Csv) {
        throw std::logic_error("CSV lines are written as they stand");
    }
    std::string out;
    out.reserve(kPieceSize + kPieceSize / 4);
    if (format == PoiFormat::Gpx) {
        BeginGpx(out, info);
    } else if (format == PoiFormat::Kml) {
        BeginKml(out, info);
    }
    const std::string gpxTail = format == PoiFormat::Gpx ? GpxPointTail(info) : "";
    std::size_t leftOut = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const auto point = ReadPoiPoint(lineAt(i));
        if (!point) {
            ++leftOut;
        } else if (format == PoiFormat::Gpx) {
            AppendGpxPoint(out, gpxTail, *point);
        } else if (format == PoiFormat::Kml) {
            AppendKmlPoint(out, info, *point);
        } else {
            AppendOv2Point(out, *point);
        }
        if (out.size() >= kPieceSize) {
            sink(out);
            out.clear();
        }
    }
    if (format == PoiFormat::Gpx) {
        EndGpx(out);
    } else if (format == PoiFormat::Kml) {
        EndKml(out);
    }
    if (!out.empty()) {
        sink(out);
    }
    return leftOut;
}

PointFileBytes PointFile(PoiFormat format, const PointFileInfo& info,
                         const std::vector<std::string_view>& lines) {
    PointFileBytes file;
    file.leftOut = WritePointFile(
        format, info, lines.size(), [&lines](std::size_t i) { return lines[i]; },
        [&file](std::string_view bytes) { file.bytes += bytes; });
    return file;
}

}  // namespace velotrap
