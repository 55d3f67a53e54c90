#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/database/categories.h"
#include "core/database/working_state.h"
#include "core/export/output_folder.h"
#include "core/export/poi_format.h"
#include "core/text/line_store.h"

namespace velotrap {

inline constexpr std::string_view kFilesCreatedMessage = "Files created in folder CSV!";

// What the user chose for one export.
struct ExportChoice {
    std::array<bool, kCategoryCount> ticked{};
    bool withIcons = false;
    bool withSound = false;
    PoiFormat format = PoiFormat::Csv;
};

struct ExportReport {
    // Cameras left out of GPX, KML and OV2 files: coordinates that are no numbers or lie out
    // of range. CSV files write every line as it stands.
    std::size_t leftOut = 0;
};

// Copies an icon or a sound out of the resource libraries into `folder`, named after
// `baseName`. Empty functions write nothing.
using ResourceSaver =
    std::function<void(const std::filesystem::path& folder, const std::string& resourceName,
                       const std::string& baseName)>;
struct IconSoundSavers {
    ResourceSaver saveIcon;
    ResourceSaver saveSound;
};

// Writes the ticked categories into `folder` in the chosen format (CSV unless chosen
// otherwise): one file per category that holds lines, speed-limit zones one file per speed,
// with icons and sounds when chosen. Every file is written whole or not at all, and a link
// planted in the folder is replaced, never written through. Any failure ends the export there
// with an Error; the files completed before stay.
ExportReport ExportCsv(const WorkingState& state, const std::filesystem::path& folder,
                       const ExportChoice& choice, const IconSoundSavers& savers,
                       FolderPreparation preparation);

// For each of `speeds` (distinct texts), the positions, in list order, of the lines whose speed
// text (after the first "@" of their third comma piece) equals it byte for byte.
std::vector<std::vector<std::size_t>> SelectBySpeed(const LineStore& lines,
                                                    const std::vector<std::string_view>& speeds);

}  // namespace velotrap
