/*
 * Writes the ticked categories of a working state as files in one folder. ExportCsv prepares the
 * folder, then goes through the rows in order, with the speed-limit row taken in its place and
 * split by speed, and leaves the icons and sounds of the other rows to the end. CSV files are
 * copied from the stored lines, while the other formats go through WritePointFile, whose left-out
 * counts add up in one ExportReport passed down by reference.
 */
#include "core/export/csv_export.h"

#include "core/database/summary.h"
#include "core/error.h"
#include "core/export/output_folder.h"
#include "core/export/point_file.h"
#include "core/io/atomic_output_file.h"

namespace velotrap {
namespace {

namespace fs = std::filesystem;

// Made at the first call and kept, so the loop over the speeds only appends a caption to it.
const std::string& SpeedZoneResourceName() {
    static const std::string name = ResourceNameUpper(Categories()[kSpeedZoneRow]);
    return name;
}

// Writes lines with their line ends, joining neighbours in storage into one write.
template <typename Lines, typename LineAt>
void WriteLines(const fs::path& path, const Lines& lines, std::size_t count, LineAt lineAt) {
    AtomicOutputFile out(path);
    const char* start = nullptr;
    std::size_t length = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const std::string_view line = lineAt(lines, i);
        // A line that begins exactly where the pending run ends only lengthens the run. With lines
        // of 10 and 12 bytes at offsets 0 and 10, one write of 22 bytes results; a selection that
        // skips a line between them gives two writes. The views must therefore stay valid until
        // their run is written, so `lineAt` has to point into storage and not into a temporary.
        if (start != nullptr && start + length == line.data()) {
            length += line.size();
            continue;
        }
        if (start != nullptr) {
            out.Write({start, length});
        }
        start = line.data();
        length = line.size();
    }
    // The last run is still pending after the loop. With no lines `start` is still null, nothing
    // is written, and an empty file is committed.
    if (start != nullptr) {
        out.Write({start, length});
    }
    // Reached only when every write succeeded: an exception on the way skips the commit.
    out.Commit();
}

void SaveLines(const fs::path& path, const LineStore& lines) {
    WriteLines(path, lines, lines.size(),
               [](const LineStore& all, std::size_t i) { return all.WithLineEnd(i); });
}

// `selection` holds positions in `store`, so line i of the file is line `selection[i]` of the
// store. Ascending neighbours can still be joined into one write.
void SaveSelection(const fs::path& path, const LineStore& store,
                   const std::vector<std::size_t>& selection) {
    WriteLines(path, selection, selection.size(),
               [&store](const std::vector<std::size_t>& picked, std::size_t i) {
                   return store.WithLineEnd(picked[i]);
               });
}

// Writes the cameras of `count` lines as the chosen format's file of a category, or of one
// speed caption of the speed-limit zones, and counts those left out.
void SavePoints(const fs::path& folder, const Category& category, std::string_view speed,
                const ExportChoice& choice, std::size_t count, const PoiLineAt& lineAt,
                ExportReport& report) {
    // `speed` is empty for an ordinary category, whose file then bears the plain base name; a
    // speed caption is appended as it stands, and the icon's name follows the same pattern.
    const std::string baseName = category.FileBaseName() + std::string(speed);
    const std::string icon =
        choice.withIcons ? baseName + std::string(IconExtension(choice.format)) : "";
    AtomicOutputFile out(folder / (baseName + std::string(FormatExtension(choice.format))));
    report.leftOut += WritePointFile(choice.format, MakePointFileInfo(category, speed, icon), count,
                                     lineAt, [&out](std::string_view bytes) { out.Write(bytes); });
    out.Commit();
}

// The second "@" piece of the third "," piece of a line, cut as Split cuts: the speed text of
// a POI line whose name holds no "@". False when either piece does not exist.
bool SpeedPiece(std::string_view line, std::string_view& piece) {
    // For "a,b,Name@60@x" the commas are at 1 and 3, the third piece is "Name@60@x", its first "@"
    // is at 4, and the result is "60". A piece with nothing behind its separator counts as
    // missing, so "a,b," and "a,b,Name@" both give false. "a,b,Name@@x" gives true with an empty
    // text. The result is a view into `line` and lives no longer than the line's storage.
    const auto first = line.find(',');
    const auto second = first == std::string_view::npos ? first : line.find(',', first + 1);
    if (second == std::string_view::npos || second + 1 >= line.size()) {
        return false;
    }
    std::string_view third = line.substr(second + 1);
    third = third.substr(0, third.find(','));
    const auto at = third.find('@');
    if (at == std::string_view::npos || at + 1 >= third.size()) {
        return false;
    }
    third.remove_prefix(at + 1);
    piece = third.substr(0, third.find('@'));
    return true;
}

void SaveCategory(const WorkingState& state, const fs::path& folder, const ExportChoice& choice,
                  std::size_t row, ExportReport& report) {
    const LineStore& lines = state.CategoryLines(row);
    // An unticked or empty row leaves no file at all, not an empty one.
    if (!choice.ticked[row] || lines.empty()) {
        return;
    }
    if (choice.format == PoiFormat::Csv) {
        SaveLines(folder / (Categories()[row].FileBaseName() + ".csv"), lines);
    } else {
        SavePoints(
            folder, Categories()[row], "", choice, lines.size(),
            [&lines](std::size_t i) { return lines[i]; }, report);
    }
}

void SaveSpeedZones(const WorkingState& state, const fs::path& folder, const ExportChoice& choice,
                    const IconSoundSavers& savers, ExportReport& report) {
    if (!choice.ticked[kSpeedZoneRow]) {
        return;
    }
    const LineStore& lines = state.CategoryLines(kSpeedZoneRow);
    const std::string& baseName = Categories()[kSpeedZoneRow].FileBaseName();
    const auto& columns = SummaryColumns();
    std::vector<std::string_view> speeds;
    // Entry i of `speeds` is summary column kFirstSpeedColumn + i, which is why the columns before
    // it are skipped here and the same offset is subtracted when `selections` is read below.
    for (std::size_t column = kFirstSpeedColumn; column < columns.size(); ++column) {
        speeds.push_back(columns[column].caption);
    }
    const auto selections = SelectBySpeed(lines, speeds);
    for (std::size_t column = kFirstSpeedColumn; column < columns.size(); ++column) {
        const std::string speed(columns[column].caption);
        const std::vector<std::size_t>& selection = selections[column - kFirstSpeedColumn];
        if (selection.empty()) {
            continue;
        }
        if (choice.format == PoiFormat::Csv) {
            SaveSelection(folder / (baseName + speed + ".csv"), lines, selection);
        } else {
            // The point writer counts from 0 to the selection's size; the callback turns that
            // count into a position in the full list.
            SavePoints(
                folder, Categories()[kSpeedZoneRow], speed, choice, selection.size(),
                [&lines, &selection](std::size_t i) { return lines[selection[i]]; }, report);
        }
        // Icons and sounds of this row are saved here, speed by speed, so that only speeds with a
        // file of their own get them. An empty saver must be tested first, because calling an
        // empty std::function throws.
        if (choice.withIcons && savers.saveIcon) {
            savers.saveIcon(folder, SpeedZoneResourceName() + speed, baseName + speed);
        }
        if (choice.withSound && savers.saveSound) {
            savers.saveSound(folder, SpeedZoneResourceName() + speed, baseName + speed);
        }
    }
}

void SaveResources(const WorkingState& state, const fs::path& folder, const ExportChoice& choice,
                   const ResourceSaver& save) {
    for (const Category& category : Categories()) {
        // The speed-limit row is passed over because SaveSpeedZones has saved its resources under
        // names that carry the speed. The other tests match those of SaveCategory, so a resource
        // goes only with a category that got a file.
        if (category.index == kSpeedZoneRow || !choice.ticked[category.index] ||
            state.CategoryLines(category.index).empty()) {
            continue;
        }
        save(folder, ResourceNameUpper(category), category.FileBaseName());
    }
}

}  // namespace

ExportReport ExportCsv(const WorkingState& state, const fs::path& folder,
                       const ExportChoice& choice, const IconSoundSavers& savers,
                       FolderPreparation preparation) {
    // Must come before the first file is written, since preparing the folder may clear files from
    // it.
    PrepareOutputFolder(folder, preparation, choice.format);
    ExportReport report;
    for (std::size_t row = 0; row < kSpeedZoneRow; ++row) {
        SaveCategory(state, folder, choice, row, report);
    }
    SaveSpeedZones(state, folder, choice, savers, report);
    for (std::size_t row = kSpeedZoneRow + 1; row < kCategoryCount; ++row) {
        SaveCategory(state, folder, choice, row, report);
    }
    // `save` is called without a test inside SaveResources, so the check for an empty saver has to
    // be made here.
    if (choice.withIcons && savers.saveIcon) {
        SaveResources(state, folder, choice, savers.saveIcon);
    }
    if (choice.withSound && savers.saveSound) {
        SaveResources(state, folder, choice, savers.saveSound);
    }
    return report;
}

std::vector<std::vector<std::size_t>> SelectBySpeed(const LineStore& lines,
                                                    const std::vector<std::string_view>& speeds) {
    // One pass for all speeds: the speed text of a line is found once, however many are asked.
    // The speeds are distinct, so a line belongs to one of them at most.
    std::vector<std::vector<std::size_t>> selected(speeds.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string_view piece;
        // Lines without a speed text, like those whose text equals none of `speeds`, end up in no
        // selection.
        if (!SpeedPiece(lines[i], piece)) {
            continue;
        }
        for (std::size_t s = 0; s < speeds.size(); ++s) {
            if (piece == speeds[s]) {
                selected[s].push_back(i);
                break;
            }
        }
    }
    return selected;
}

}  // namespace velotrap
