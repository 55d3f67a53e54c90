/*
 * Runs one export into a folder: it prepares the folder, puts the point files through ExportFiles,
 * and copies icons and sounds through the savers. The speed-limit zones sit in the middle of the
 * row order and are split into one file per speed column, each followed at once by its icon and
 * sound. The other rows get theirs after the last point file. A running count of left-out cameras
 * is passed by reference through the helpers and returned at the end.
 */
#include "core/export/export_placement.h"

#include <string>

#include "core/database/summary.h"

namespace velotrap {
namespace {

namespace fs = std::filesystem;

const std::string& SpeedZoneResourceName() {
    // Built on the first call and kept, since the zone loop asks for it again for each icon and
    // sound.
    static const std::string name = ResourceNameUpper(Categories()[kSpeedZoneRow]);
    return name;
}

void PutFile(const fs::path& folder, const ExportChoice& choice, ExportFiles& files,
             std::size_t row, std::size_t column, std::size_t& leftOut) {
    const Category& category = Categories()[row];
    // Column 0 stands for a whole category row and adds no suffix; a zone file carries its
    // column's caption after the base name.
    const std::string_view speed = column == 0 ? "" : SummaryColumns()[column].caption;
    const std::string baseName = category.FileBaseName() + std::string(speed);
    // This is only the name handed to the writer. The picture itself is saved separately, and an
    // empty name tells the writer that there is no icon.
    const std::string icon =
        choice.withIcons ? baseName + std::string(choice.format->icon.extension) : "";
    leftOut += files.Put(folder / (baseName + std::string(choice.format->extension)),
                         MakePointFileInfo(category, speed, icon), row, column);
}

void PutRow(const fs::path& folder, const ExportChoice& choice, ExportFiles& files, std::size_t row,
            std::size_t& leftOut) {
    if (choice.ticked[row] && files.RowHasCameras(row)) {
        PutFile(folder, choice, files, row, 0, leftOut);
    }
}

void PutSpeedZones(const fs::path& folder, const ExportChoice& choice,
                   const IconSoundSavers& savers, ExportFiles& files, std::size_t& leftOut) {
    if (!choice.ticked[kSpeedZoneRow]) {
        return;
    }
    const std::string& baseName = Categories()[kSpeedZoneRow].FileBaseName();
    const auto& columns = SummaryColumns();
    for (std::size_t column = kFirstSpeedColumn; column < columns.size(); ++column) {
        if (!files.ZoneHasCameras(column)) {
            continue;
        }
        PutFile(folder, choice, files, kSpeedZoneRow, column, leftOut);
        const std::string speed(columns[column].caption);
        // Calling an empty std::function throws, so the saver is tested as well as the user's
        // choice.
        if (choice.withIcons && savers.saveIcon) {
            savers.saveIcon(folder, SpeedZoneResourceName() + speed, baseName + speed);
        }
        if (choice.withSound && savers.saveSound) {
            savers.saveSound(folder, SpeedZoneResourceName() + speed, baseName + speed);
        }
    }
}

void SaveResources(const fs::path& folder, const ExportChoice& choice, const ExportFiles& files,
                   const ResourceSaver& save) {
    for (const Category& category : Categories()) {
        // The zones are skipped because PutSpeedZones has already saved their resources per speed.
        // The remaining tests repeat those of PutRow, so a category without a file gets no icon or
        // sound.
        if (category.index == kSpeedZoneRow || !choice.ticked[category.index] ||
            !files.RowHasCameras(category.index)) {
            continue;
        }
        save(folder, ResourceNameUpper(category), category.FileBaseName());
    }
}

}  // namespace

std::size_t PlaceExport(const fs::path& folder, FolderPreparation preparation,
                        const ExportChoice& choice, const IconSoundSavers& savers,
                        ExportFiles& files) {
    // Must come first: preparing the folder deletes files of earlier exports and would take new
    // ones with them.
    PrepareOutputFolder(folder, preparation, *choice.format);
    std::size_t leftOut = 0;
    for (std::size_t row = 0; row < kSpeedZoneRow; ++row) {
        PutRow(folder, choice, files, row, leftOut);
    }
    PutSpeedZones(folder, choice, savers, files, leftOut);
    for (std::size_t row = kSpeedZoneRow + 1; row < kCategoryCount; ++row) {
        PutRow(folder, choice, files, row, leftOut);
    }
    if (choice.withIcons && savers.saveIcon) {
        SaveResources(folder, choice, files, savers.saveIcon);
    }
    if (choice.withSound && savers.saveSound) {
        SaveResources(folder, choice, files, savers.saveSound);
    }
    return leftOut;
}

}  // namespace velotrap
