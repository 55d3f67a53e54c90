#pragma once

#include <array>
#include <cstddef>
#include <filesystem>

#include "core/database/categories.h"
#include "core/export/export_formats.h"
#include "core/export/export_savers.h"
#include "core/export/output_folder.h"
#include "core/export/point_file_info.h"

namespace velotrap {

// What the user chose for one export.
struct ExportChoice {
    std::array<bool, kCategoryCount> ticked{};
    bool withIcons = false;
    bool withSound = false;
    const ExportFormat* format = &DefaultFormat();
};

// The files an export can put into its folder: one per category row, and for the speed-limit
// zones one per speed column of the summary.
class ExportFiles {
public:
    virtual ~ExportFiles() = default;
    // Whether a category row holds cameras at all.
    virtual bool RowHasCameras(std::size_t row) const = 0;
    // Whether the file of a speed column of the speed-limit zones holds cameras.
    virtual bool ZoneHasCameras(std::size_t column) const = 0;
    // Puts the file of a row (`column` 0) or of a speed column of the zones at `path`, whole;
    // returns how many of its cameras the format left out.
    virtual std::size_t Put(const std::filesystem::path& path, const PointFileInfo& info,
                            std::size_t row, std::size_t column) = 0;
};

// Prepares the folder, then puts the files, icons and sounds in their order: the files of rows
// 0 to 4; for each speed column its zone file, icon and sound; the files of rows 6 to 10; the
// icons of the other rows; their sounds. A ticked row's file is put when it holds cameras. Any
// failure ends it there with an Error. Returns how many cameras the format left out.
std::size_t PlaceExport(const std::filesystem::path& folder, FolderPreparation preparation,
                        const ExportChoice& choice, const IconSoundSavers& savers,
                        ExportFiles& files);

}  // namespace velotrap
