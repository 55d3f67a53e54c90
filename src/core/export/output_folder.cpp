/*
 * Makes an output folder ready for an export by creating it or by deleting files in it.
 * PrepareOutputFolder chooses between two ways of clearing: by mask through DeleteFolderFiles, or
 * by the exact names ExportFileNames lists for one format, together with their temporary files.
 * Failing to create a folder throws an Error, while a file that cannot be deleted is passed over.
 */
#include "core/export/output_folder.h"

#include <algorithm>
#include <cerrno>
#include <set>
#include <system_error>

#include "core/database/categories.h"
#include "core/database/summary.h"
#include "core/error.h"
#include "core/io/path_text.h"

namespace velotrap {
namespace {

namespace fs = std::filesystem;

void CreateFolder(const fs::path& folder, bool withParents) {
    std::error_code error;
    if (withParents) {
        fs::create_directories(folder, error);
    } else {
        fs::create_directory(folder, error);
        // A creation call without an error does not by itself prove that a folder is there, since
        // the name may belong to an existing file.
        if (!error && !fs::is_directory(folder)) {
            error = std::make_error_code(std::errc::file_exists);
        }
    }
    if (error) {
        throw Error(FolderCreationMessage(error.value()));
    }
}

// Whether `file` is a new file an AtomicOutputFile or an UnnamedFile left behind while writing one
// of `names` ("<name>" becomes ".<name>.<digits>.tmp"), when the program was ended part-way.
bool IsOwnTemporary(std::string_view file, const std::set<std::string, std::less<>>& names) {
    constexpr std::string_view kEnd = ".tmp";
    if (!file.starts_with('.') || !file.ends_with(kEnd)) {
        return false;
    }
    // Traced on ".a.csv.123.tmp": this leaves "a.csv.123", the last dot splits off "123", and
    // "a.csv" is looked up. For the bare name ".tmp" the length wraps round and substr yields
    // "tmp", which has no dot and is rejected below.
    file = file.substr(1, file.size() - 1 - kEnd.size());
    const std::size_t dot = file.rfind('.');
    // Empty digits are refused here because all_of is true for an empty range.
    if (dot == std::string_view::npos || dot + 1 == file.size()) {
        return false;
    }
    const std::string_view number = file.substr(dot + 1);
    return std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; }) &&
           names.contains(file.substr(0, dot));
}

// Deletes the export's files and the temporary files of them; never anything a link points to,
// never a folder.
void DeleteExportFiles(const fs::path& folder, const ExportFormat& format) {
    const std::vector<std::string> names = ExportFileNames(format);
    std::error_code error;
    for (const std::string& name : names) {
        const fs::path file = folder / name;
        // fs::remove would also delete an empty folder, hence the test. On a link it removes the
        // link and leaves the target alone.
        if (!fs::is_directory(file, error)) {
            fs::remove(file, error);
        }
    }
    const std::set<std::string, std::less<>> known(names.begin(), names.end());
    // Collected first and deleted afterwards, so the folder does not change while it is being
    // listed.
    std::vector<fs::path> temporaries;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::error_code kindError;
        // is_regular_file follows links, so links need the second test to be left out.
        if (it->is_regular_file(kindError) && !it->is_symlink(kindError) &&
            IsOwnTemporary(PathToUtf8(it->path().filename()), known)) {
            temporaries.push_back(it->path());
        }
    }
    for (const fs::path& file : temporaries) {
        fs::remove(file, error);
    }
}

}  // namespace

void PrepareOutputFolder(const fs::path& folder, FolderPreparation preparation,
                         const ExportFormat& format) {
    std::error_code error;
    const bool exists = fs::is_directory(folder, error);
    if (preparation == FolderPreparation::ClearAllFiles) {
        if (exists) {
            // The appended "" ends the path in a separator, which DeleteFolderFiles reads as an
            // empty mask and replaces with "*.*".
            DeleteFolderFiles(PathToUtf8(folder / ""));
        } else {
            // Creates one level only, so the parent must exist; the other mode below creates
            // missing parents as well.
            CreateFolder(folder, false);
        }
        return;
    }
    if (!exists) {
        // A folder the user named that is a file: the folder's own creation would only say
        // "Invalid filename".
        if (fs::exists(fs::symlink_status(folder, error))) {
            throw Error("\"" + PathToUtf8(folder) + "\" is a file, not a folder");
        }
        CreateFolder(folder, true);
        return;
    }
    DeleteExportFiles(folder, format);
}

// Matches the whole name, ignoring the case of ASCII letters. "*" is the one wildcard and stands
// for any run of characters, even none; the dot is literal, so "*.*" matches "a.csv" but not
// "readme".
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
            // Lets the last "*" swallow one more character and tries again. With "a.b.csv" and
            // "*.csv", the first dot matches but "b" fails against "c", so the star grows until it
            // covers "a.b".
            m = starMask + 1;
            n = ++starName;
        } else {
            return false;
        }
    }
    // The name is used up, so what is left of the mask may only be stars.
    while (m < mask.size() && mask[m] == '*') {
        ++m;
    }
    return m == mask.size();
}

void DeleteFolderFiles(const std::string& path) {
    const auto separator = path.find_last_of(FolderSeparators());
    const fs::path folder = separator == std::string::npos
                                ? fs::current_path()
                                : Utf8ToPath(path.substr(0, separator + 1));
    std::string mask = separator == std::string::npos ? path : path.substr(separator + 1);
    if (mask.empty()) {
        mask = "*.*";
    }
    std::error_code error;
    std::vector<fs::path> doomed;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::error_code kindError;
        // Follows links, so a link to a folder is kept like a folder.
        if (it->is_directory(kindError)) {
            continue;
        }
        if (MatchesMask(PathToUtf8(it->path().filename()), mask)) {
            doomed.push_back(it->path());
        }
    }
    for (const fs::path& file : doomed) {
        fs::remove(file, error);
    }
}

// Lists the names whether or not the last export had icons or sounds, so leftovers of either are
// covered. For CSV each base name gives ".csv", ".bmp" and ".wav". The base names follow the same
// rule as PutFile in the placement code, with one per speed column for the zones; change both
// together.
std::vector<std::string> ExportFileNames(const ExportFormat& format) {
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
            for (const std::string_view extension :
                 {format.extension, format.icon.extension, std::string_view(".wav")}) {
                names.push_back(base + std::string(extension));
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
            // Also reached by the file_exists error that CreateFolder sets itself.
            return "I/O error " + std::to_string(systemError);
    }
}

}  // namespace velotrap
