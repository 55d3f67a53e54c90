#include "core/export/csv_export.h"

#include <cerrno>
#include <system_error>

#include "core/database/summary.h"
#include "core/error.h"
#include "core/io/atomic_output_file.h"

namespace velotrap {
namespace {

namespace fs = std::filesystem;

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
    if (start != nullptr) {
        out.Write({start, length});
    }
    out.Commit();
}

void SaveLines(const fs::path& path, const LineStore& lines) {
    WriteLines(path, lines, lines.size(),
               [](const LineStore& all, std::size_t i) { return all.WithLineEnd(i); });
}

void SaveSelection(const fs::path& path, const LineStore& store,
                   const std::vector<std::size_t>& selection) {
    WriteLines(path, selection, selection.size(),
               [&store](const std::vector<std::size_t>& picked, std::size_t i) {
                   return store.WithLineEnd(picked[i]);
               });
}

// The second "@" piece of the third "," piece of a line, cut as Split cuts: the speed text of
// a POI line whose name holds no "@". False when either piece does not exist.
bool SpeedPiece(std::string_view line, std::string_view& piece) {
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

// The positions of the lines that SelectBySpeed picks.
std::vector<std::size_t> SelectPositionsBySpeed(const LineStore& lines, std::string_view speed) {
    std::vector<std::size_t> picked;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string_view piece;
        if (SpeedPiece(lines[i], piece) && piece == speed) {
            picked.push_back(i);
        }
    }
    return picked;
}

void CreateFolder(const fs::path& folder, bool withParents) {
    std::error_code error;
    if (withParents) {
        fs::create_directories(folder, error);
    } else {
        fs::create_directory(folder, error);
        if (!error && !fs::is_directory(folder)) {
            error = std::make_error_code(std::errc::file_exists);
        }
    }
    if (error) {
        throw Error(FolderCreationMessage(error.value()));
    }
}

void PrepareFolder(const fs::path& folder, FolderPreparation preparation) {
    std::error_code error;
    const bool exists = fs::is_directory(folder, error);
    if (preparation == FolderPreparation::ClearAllFiles) {
        if (exists) {
            DeleteFolderFiles((folder / "").string());
        } else {
            CreateFolder(folder, false);
        }
        return;
    }
    if (!exists) {
        CreateFolder(folder, true);
        return;
    }
    for (const std::string& name : ExportFileNames()) {
        const fs::path file = folder / name;
        if (!fs::is_directory(file, error)) {
            fs::remove(file, error);
        }
    }
}

void SaveCategory(const WorkingState& state, const fs::path& folder, const ExportChoice& choice,
                  std::size_t row) {
    const LineStore& lines = state.CategoryLines(row);
    if (choice.ticked[row] && !lines.empty()) {
        SaveLines(folder / (Categories()[row].FileBaseName() + ".csv"), lines);
    }
}

void SaveSpeedZones(const WorkingState& state, const fs::path& folder, const ExportChoice& choice,
                    const IconSoundSavers& savers) {
    if (!choice.ticked[kSpeedZoneRow]) {
        return;
    }
    const LineStore& lines = state.CategoryLines(kSpeedZoneRow);
    const std::string& baseName = Categories()[kSpeedZoneRow].FileBaseName();
    const auto& columns = SummaryColumns();
    // One pass sorts the lines by speed caption, in list order within each caption.
    std::array<std::vector<std::size_t>, kSummaryColumnCount> selections;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string_view piece;
        if (!SpeedPiece(lines[i], piece)) {
            continue;
        }
        for (std::size_t column = kFirstSpeedColumn; column < columns.size(); ++column) {
            if (piece == columns[column].caption) {
                selections[column].push_back(i);
                break;
            }
        }
    }
    for (std::size_t column = kFirstSpeedColumn; column < columns.size(); ++column) {
        if (selections[column].empty()) {
            continue;
        }
        const std::string speed(columns[column].caption);
        SaveSelection(folder / (baseName + speed + ".csv"), lines, selections[column]);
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
        if (category.index == kSpeedZoneRow || !choice.ticked[category.index] ||
            state.CategoryLines(category.index).empty()) {
            continue;
        }
        save(folder, ResourceNameUpper(category), category.FileBaseName());
    }
}

}  // namespace

void ExportCsv(const WorkingState& state, const fs::path& folder, const ExportChoice& choice,
               const IconSoundSavers& savers, FolderPreparation preparation) {
    PrepareFolder(folder, preparation);
    for (std::size_t row = 0; row < kSpeedZoneRow; ++row) {
        SaveCategory(state, folder, choice, row);
    }
    SaveSpeedZones(state, folder, choice, savers);
    for (std::size_t row = kSpeedZoneRow + 1; row < kCategoryCount; ++row) {
        SaveCategory(state, folder, choice, row);
    }
    if (choice.withIcons && savers.saveIcon) {
        SaveResources(state, folder, choice, savers.saveIcon);
    }
    if (choice.withSound && savers.saveSound) {
        SaveResources(state, folder, choice, savers.saveSound);
    }
}

std::vector<std::string_view> SelectBySpeed(const LineStore& lines, std::string_view speed) {
    std::vector<std::string_view> selected;
    for (const std::size_t i : SelectPositionsBySpeed(lines, speed)) {
        selected.push_back(lines[i]);
    }
    return selected;
}

bool MatchesMask(std::string_view name, std::string_view mask) {
    const auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    // Greedy matching with one backtrack point for the last "*" seen.
    std::size_t n = 0;
    std::size_t m = 0;
    std::size_t starMask = std::string_view::npos;
    std::size_t starName = 0;
    while (n < name.size()) {
        if (m < mask.size() && mask[m] == '*') {
            starMask = m++;
            starName = n;
        } else if (m < mask.size() && fold(mask[m]) == fold(name[n])) {
            ++m;
            ++n;
        } else if (starMask != std::string_view::npos) {
            m = starMask + 1;
            n = ++starName;
        } else {
            return false;
        }
    }
    while (m < mask.size() && mask[m] == '*') {
        ++m;
    }
    return m == mask.size();
}

void DeleteFolderFiles(const std::string& path) {
    const auto separator = path.find_last_of('/');
    const fs::path folder = separator == std::string::npos
                                ? fs::current_path()
                                : fs::path(path.substr(0, separator + 1));
    std::string mask = separator == std::string::npos ? path : path.substr(separator + 1);
    if (mask.empty()) {
        mask = "*.*";
    }
    std::error_code error;
    std::vector<fs::path> doomed;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::error_code kindError;
        if (it->is_directory(kindError)) {
            continue;
        }
        if (MatchesMask(it->path().filename().string(), mask)) {
            doomed.push_back(it->path());
        }
    }
    for (const fs::path& file : doomed) {
        fs::remove(file, error);
    }
}

std::vector<std::string> ExportFileNames() {
    std::vector<std::string> names;
    for (const Category& category : Categories()) {
        std::vector<std::string> bases;
        if (category.index == kSpeedZoneRow) {
            const auto& columns = SummaryColumns();
            for (std::size_t column = kFirstSpeedColumn; column < columns.size(); ++column) {
                bases.push_back(category.FileBaseName() + std::string(columns[column].caption));
            }
        } else {
            bases.push_back(category.FileBaseName());
        }
        for (const std::string& base : bases) {
            for (const char* extension : {".csv", ".bmp", ".wav"}) {
                names.push_back(base + extension);
            }
        }
    }
    return names;
}

std::string FolderCreationMessage(int systemError) {
    switch (systemError) {
        case ENOENT:
        case ENOTDIR:
            return "Invalid filename";
        case EMFILE:
        case ENFILE:
            return "Too many open files";
        case EACCES:
        case EPERM:
        case EROFS:
            return "File access denied";
        default:
            return "I/O error " + std::to_string(systemError);
    }
}

}  // namespace velotrap
