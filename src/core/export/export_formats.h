#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "core/export/point_writer.h"

namespace velotrap {

// The picture written beside a file as its icon, and how it is made from the icon library.
struct IconKind {
    std::string_view extension;  // ".bmp"
    void (*save)(const std::filesystem::path& library, const std::filesystem::path& folder,
                 const std::string& resourceName, const std::string& baseName);
};

// 8-bit BMP in the halftone palette, as the CSV readers take it.
extern const IconKind kBmpIcon;
// PNG with a transparent background, for the readers of GPX and KML files.
extern const IconKind kPngIcon;

// One file format an export can write. Everything that differs between formats is here: the
// command line, the window's menu, the output folder, the names to clear and the icons all
// follow the table.
struct ExportFormat {
    std::string_view name;            // on the command line: "csv"
    std::string_view folder;          // the output folder beside the program: "csv"
    std::string_view extension;       // of its files: ".csv"
    const IconKind& icon;             // the picture beside each file
    PointWriterMaker makeWriter;      // writes one file's cameras
    std::string_view closingMessage;  // shown when an export ends: "Files created in folder CSV!"
    std::string_view menuCaption;     // in the window: "Save CSV files"
};

// The output folder of CSV files, the program's own.
inline constexpr std::string_view kCsvFolderName = "csv";

// Every format, CSV first.
std::span<const ExportFormat> ExportFormats();

// CSV, what an export writes unless another format is chosen.
const ExportFormat& DefaultFormat();

// The format of a name as the table gives it, in lower case; nothing for any other text.
const ExportFormat* FindFormat(std::string_view name);

// The format of a name the table holds; std::invalid_argument for any other.
const ExportFormat& FormatNamed(std::string_view name);

// The output folder of a format in the folder that holds "csv" (the program's folder, or the
// user's data folder when installed), with a trailing separator.
std::filesystem::path FormatFolder(const std::filesystem::path& dataFolder,
                                   const ExportFormat& format);

}  // namespace velotrap
