#pragma once

#include <optional>
#include <string_view>

namespace velotrap {

// The file formats an export can write. CSV lines are written as held; the other formats are
// built from the fields of each line.
enum class PoiFormat { Csv, Gpx, Kml, Ov2 };

inline constexpr PoiFormat kAllPoiFormats[] = {PoiFormat::Csv, PoiFormat::Gpx, PoiFormat::Kml,
                                               PoiFormat::Ov2};

// "csv", "gpx", "kml", "ov2": the name on the command line and of the default output folder.
std::string_view FormatName(PoiFormat format);

// ".csv", ".gpx", ".kml", ".ov2".
std::string_view FormatExtension(PoiFormat format);

// The icon written beside a file of the format: ".bmp" for CSV and OV2, ".png" for GPX and
// KML, whose readers take PNG pictures with transparency.
std::string_view IconExtension(PoiFormat format);

// The format of a name as FormatName gives it, in lower case; nothing for any other text.
std::optional<PoiFormat> ParseFormatName(std::string_view name);

}  // namespace velotrap
