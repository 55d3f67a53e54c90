#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/database/categories.h"
#include "core/database/working_state.h"
#include "core/text/line_store.h"

namespace velotrap {

inline constexpr std::string_view kFilesCreatedMessage = "Files created in folder CSV!";

// What the user chose for one export.
struct ExportChoice {
    std::array<bool, kCategoryCount> ticked{};
    bool withIcons = false;
    bool withSound = false;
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

// How the output folder is made ready before writing.
enum class FolderPreparation {
    // The program's own folder "csv": every file with a dot in its name is deleted; a missing
    // folder is created, one level only.
    ClearAllFiles,
    // A folder the user named, which may hold anything: only files an export could have
    // written are deleted; a missing folder is created with its parents.
    ClearExportFiles,
};

// Writes the ticked categories into `folder`: one CSV file per category that holds lines,
// speed-limit zones one file per speed, with icons and sounds when chosen. Every file is
// written whole or not at all, and a link planted in the folder is replaced, never written
// through. Any failure ends the export there with an Error; the files completed before stay.
void ExportCsv(const WorkingState& state, const std::filesystem::path& folder,
               const ExportChoice& choice, const IconSoundSavers& savers,
               FolderPreparation preparation);

// The lines whose speed text (after the first "@" of their third comma piece) equals `speed`.
std::vector<std::string_view> SelectBySpeed(const LineStore& lines, std::string_view speed);

// Deletes the files of a folder (sub-folders and their contents are never touched) whose
// names match a mask: `path` is the folder with its trailing separator, optionally followed
// by the mask; "*.*" when none. Files that cannot be deleted are passed over in silence.
void DeleteFolderFiles(const std::string& path);

// Does a file name match a mask ("*" any run; A to Z without regard to case)?
bool MatchesMask(std::string_view name, std::string_view mask);

// Every file name an export can write: CSV, BMP and WAV names of every category and speed.
std::vector<std::string> ExportFileNames();

// The message for a folder that could not be created, by the system's error number.
std::string FolderCreationMessage(int systemError);

}  // namespace velotrap
