/*
 * Keeps the table of export formats and the lookups into it. A row ties a name, a folder and an
 * extension to an icon kind and a writer factory, and callers get references or pointers into this
 * static table, so nothing needs freeing. FormatNamed builds on FindFormat and turns its null
 * result into an exception.
 */
#include "core/export/export_formats.h"

#include <stdexcept>

#include "core/export/csv_writer.h"
#include "core/export/gpx_writer.h"
#include "core/export/icon_sound.h"
#include "core/export/kml_writer.h"
#include "core/export/ov2_writer.h"
#include "core/export/png_icon.h"

namespace velotrap {

const IconKind kBmpIcon{".bmp", &SaveIcon};
const IconKind kPngIcon{".png", &SavePngIcon};

namespace {

// A new format is one writer and one row here.
const ExportFormat kFormats[] = {
    {"csv", kCsvFolderName, ".csv", kBmpIcon, &MakeCsvWriter, "Files created in folder CSV!",
     "Save CSV files"},
    {"gpx", "gpx", ".gpx", kPngIcon, &MakeGpxWriter, "Files created in folder GPX!",
     "Save GPX files"},
    {"kml", "kml", ".kml", kPngIcon, &MakeKmlWriter, "Files created in folder KML!",
     "Save KML files"},
    {"ov2", "ov2", ".ov2", kBmpIcon, &MakeOv2Writer, "Files created in folder OV2!",
     "Save OV2 files"},
};

}  // namespace

std::span<const ExportFormat> ExportFormats() {
    return kFormats;
}

const ExportFormat& DefaultFormat() {
    // Relies on the CSV row staying first in the table.
    return kFormats[0];
}

const ExportFormat* FindFormat(std::string_view name) {
    for (const ExportFormat& format : kFormats) {
        // The comparison is exact, so "csv" is found and "CSV" is not.
        if (format.name == name) {
            return &format;
        }
    }
    return nullptr;
}

const ExportFormat& FormatNamed(std::string_view name) {
    if (const ExportFormat* format = FindFormat(name)) {
        return *format;
    }
    throw std::invalid_argument("no file format " + std::string(name));
}

std::filesystem::path FormatFolder(const std::filesystem::path& dataFolder,
                                   const ExportFormat& format) {
    // Appending "" adds the trailing separator: "data" and "gpx" give "data/gpx/".
    return dataFolder / std::string(format.folder) / "";
}

}  // namespace velotrap
