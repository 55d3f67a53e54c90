/*
 * Maps each export format to its name and its file extensions, and a name back to its format.
 */
#include "core/export/poi_format.h"

namespace velotrap {

std::string_view FormatName(PoiFormat format) {
    switch (format) {
        case PoiFormat::Gpx:
            return "gpx";
        case PoiFormat::Kml:
            return "kml";
        case PoiFormat::Ov2:
            return "ov2";
        // Csv leaves the switch to share the return below it, so the function returns a name on
        // every path.
        case PoiFormat::Csv:
            break;
    }
    return "csv";
}

std::string_view FormatExtension(PoiFormat format) {
    switch (format) {
        case PoiFormat::Gpx:
            return ".gpx";
        case PoiFormat::Kml:
            return ".kml";
        case PoiFormat::Ov2:
            return ".ov2";
        case PoiFormat::Csv:
            break;
    }
    return ".csv";
}

std::string_view IconExtension(PoiFormat format) {
    return format == PoiFormat::Gpx || format == PoiFormat::Kml ? ".png" : ".bmp";
}

// Compares with what FormatName returns, so both directions agree; the match is exact, and "GPX"
// gives nothing.
std::optional<PoiFormat> ParseFormatName(std::string_view name) {
    for (const PoiFormat format : kAllPoiFormats) {
        if (FormatName(format) == name) {
            return format;
        }
    }
    return std::nullopt;
}

}  // namespace velotrap
