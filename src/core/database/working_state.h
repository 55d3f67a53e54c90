#pragma once

#include <array>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/database/camera_list.h"
#include "core/database/categories.h"
#include "core/database/line_arena.h"
#include "core/database/poi_line.h"
#include "core/database/summary.h"
#include "core/io/program_layout.h"
#include "core/text/text_encoding.h"
#include "core/text/text_list_file.h"

namespace velotrap {

inline constexpr std::string_view kIncorrectFileMessage = "Incorrect file SpeedCam.txt!";

enum class LoadOutcome {
    HeaderRefused,  // "Incorrect file SpeedCam.txt!" is to be shown; nothing was converted
    HeaderOnly,     // the file holds its header and nothing else
    Loaded,         // every line after the header was converted or rejected
};

struct LoadHooks {
    // Asked before every record, so the mode can change while a file loads.
    std::function<CommentMode()> commentMode;
    // The progress bar: position of the line being converted out of `upper` lines. At every
    // tenth line `processMessages` is set: the front end lets pending events run there. The
    // lines are counted for `upper` only when this is set.
    std::function<void(std::size_t position, std::size_t upper, bool processMessages)> progress;
};

// The largest database file that is loaded: far beyond any real database, and small enough that
// its POI lines fit in memory beside it.
inline constexpr std::size_t kMaxDatabaseBytes = std::size_t{2} << 30;

struct LoadOptions {
    TextEncoding encoding = TextEncoding::Auto;
    // A larger file is refused with "Cannot open file "<path>". File too large".
    std::size_t maxBytes = kMaxDatabaseBytes;
};

// What the program holds between user actions: the loaded lines, the POI lines of each
// category, the summary and the rejected lines. Both front ends own one.
class WorkingState {
public:
    explicit WorkingState(ProgramLayout layout);
    // Everything beside the program, in `programFolder`.
    explicit WorkingState(const std::filesystem::path& programFolder);

    // Starts the working state afresh: empty lists, rebuilt summary, the icon and sound
    // options. Leaves the rejected lines and whether saving is enabled.
    void Reset();

    // Resets, then reads and converts a database file, taken as code page 1251 or converted from
    // UTF-8 as `options.encoding` says. Errors (an unreadable, special or too large file, an
    // empty file, a type code that is no integer text, memory running out) propagate; what was
    // done before them stays.
    LoadOutcome Load(const std::filesystem::path& file, const LoadHooks& hooks,
                     const LoadOptions& options = {});

    // As Load, for a database already in memory.
    LoadOutcome LoadBytes(std::string_view bytes, const LoadHooks& hooks,
                          TextEncoding encoding = TextEncoding::Auto);

    // Turns one record and its comment into a POI line filed under its category and counted
    // under its speed. Raises ConversionError for a type code that is no integer text.
    void ConvertRecord(std::string_view record, std::string_view comment, CommentMode mode);

    // Re-admits the rejected lines at the given positions (any order, duplicates ignored):
    // each that has seven fields is converted with the comment "Нет комментария", then the
    // lines leave the list. A conversion error ends it, and no line leaves the list.
    void Readmit(std::vector<std::size_t> positions, CommentMode mode);

    const ProgramLayout& Layout() const { return layout_; }
    bool IconsAvailable() const { return iconsAvailable_; }
    bool SoundAvailable() const { return soundAvailable_; }
    bool SaveEnabled() const { return saveEnabled_; }

    // The cameras filed under a category row, and their POI lines.
    const CameraList& Cameras(std::size_t row) const { return cameras_[row]; }
    const PoiLineStore& CategoryLines(std::size_t row) const { return cameras_[row].Lines(); }
    const LineArena& RejectedLines() const { return rejected_; }

    Summary& GetSummary() { return summary_; }
    const Summary& GetSummary() const { return summary_; }

private:
    // Tests the header, then converts or rejects every further line.
    LoadOutcome LoadLines(std::string_view bytes, const LoadHooks& hooks);
    // The lines after the header, `upper` lines in all with the header (0 when they were not
    // counted).
    void ConvertLines(TextLineCursor cursor, std::size_t upper, const LoadHooks& hooks);
    // Files a record as ConvertRecord does, without writing the count cells; false when it
    // changed no count.
    bool FileRecord(std::string_view record, std::string_view comment, CommentMode mode);
    void WriteCountCells();

    ProgramLayout layout_;
    std::array<CameraList, kCategoryCount> cameras_;
    Summary summary_;
    LineArena rejected_;
    bool iconsAvailable_ = false;
    bool soundAvailable_ = false;
    bool saveEnabled_ = false;
};

}  // namespace velotrap
