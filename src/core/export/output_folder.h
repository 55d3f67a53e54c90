#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/export/export_formats.h"

namespace velotrap {

// How the output folder is made ready before writing.
enum class FolderPreparation {
    // The program's own folder "csv": every file with a dot in its name is deleted; a missing
    // folder is created, one level only.
    ClearAllFiles,
    // A folder the user named, which may hold anything: only files an export could have
    // written are deleted, and the hidden temporary files of them (".<name>.<digits>.tmp")
    // that an export ended part-way left; a missing folder is created with its parents.
    ClearExportFiles,
};

// Makes `folder` ready for an export in `format` as `preparation` says. A folder that cannot be
// created raises Error with FolderCreationMessage.
void PrepareOutputFolder(const std::filesystem::path& folder, FolderPreparation preparation,
                         const ExportFormat& format = DefaultFormat());

// Deletes the files of a folder (sub-folders and their contents are never touched) whose
// names match a mask: `path` (UTF-8) is the folder with its trailing separator ("/", or "\\" on
// Windows too), optionally followed by the mask; "*.*" when none. Files that cannot be deleted
// are passed over in silence.
void DeleteFolderFiles(const std::string& path);

// Does a file name match a mask ("*" any run; A to Z without regard to case)?
bool MatchesMask(std::string_view name, std::string_view mask);

// Every file name an export in `format` can write: the file, icon and sound names of every
// category and speed (for CSV: the CSV, BMP and WAV names). Files of other formats are not
// among them, so a folder can hold the export in several formats.
std::vector<std::string> ExportFileNames(const ExportFormat& format = DefaultFormat());

// The message for a folder that could not be created, by the system's error number.
std::string FolderCreationMessage(int systemError);

}  // namespace velotrap
