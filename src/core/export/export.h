#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/database/camera_list.h"
#include "core/database/working_state.h"
#include "core/export/export_placement.h"
#include "core/export/export_savers.h"
#include "core/io/program_layout.h"

namespace velotrap {

// What a front end shows when an export has ended.
struct ExportResult {
    std::filesystem::path folder;
    // "Files created in folder CSV!", as the format says.
    std::string closingMessage;
    // Cameras left out of GPX, KML and OV2 files: coordinates that are no numbers or lie out
    // of range. CSV files write every line as it stands.
    std::size_t leftOut = 0;
    // "N cameras left out: bad or out-of-range coordinates"; empty when none was.
    std::string leftOutMessage;
};

// Writes the ticked categories in `choice.format` into that format's own folder beside the
// program (in the user's data folder when installed): every file with a dot in its name is
// deleted first, a missing folder is made one level deep. One file per category that holds
// cameras, speed-limit zones one file per speed, icons and sounds when chosen, from the layout's
// libraries or from `libraries`. Every file is written whole or not at all, and a link planted
// in the folder is replaced, never written through. Any failure ends the export there with an
// Error; the files completed before stay.
ExportResult Export(const WorkingState& state, const ProgramLayout& layout,
                    const ExportChoice& choice);
ExportResult Export(const WorkingState& state, const ProgramLayout& layout,
                    const ExportChoice& choice, const ResourceLibraries& libraries);

// As Export, into a folder the user named, which may hold anything: only files an export in
// that format could have written are deleted first; a missing folder is made with its parents.
ExportResult ExportInto(const WorkingState& state, const std::filesystem::path& folder,
                        const ExportChoice& choice, const ResourceLibraries& libraries);

// The export's writing with the savers given; returns how many cameras were left out.
std::size_t WriteExport(const WorkingState& state, const std::filesystem::path& folder,
                        FolderPreparation preparation, const ExportChoice& choice,
                        const IconSoundSavers& savers);

// For each of `speeds` (distinct texts), the positions, in list order, of the cameras whose
// SpeedFileText equals it byte for byte.
std::vector<std::vector<std::size_t>> SelectBySpeed(const CameraList& cameras,
                                                    const std::vector<std::string_view>& speeds);

}  // namespace velotrap
