#pragma once

#include <array>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "core/database/categories.h"
#include "core/database/line_arena.h"
#include "core/database/poi_line.h"
#include "core/database/record_fields.h"
#include "core/database/summary.h"
#include "core/database/working_state.h"
#include "core/export/export.h"
#include "core/export/export_placement.h"
#include "core/text/text_encoding.h"

namespace velotrap {

// The converter without a store, for large databases: one pass over the file, read in chunks,
// writes every camera straight into its output file, each a file without a name until the
// export puts it in place. Only the rejected lines are kept. It writes the same bytes as a
// working state loaded and exported with the same choices.
class StreamConversion {
public:
    // `choice`: the export to prepare while reading, or null to build no POI line at all;
    // `folder`: where its files will go.
    StreamConversion(const ExportChoice* choice, std::filesystem::path folder);
    ~StreamConversion();
    StreamConversion(const StreamConversion&) = delete;
    StreamConversion& operator=(const StreamConversion&) = delete;

    using Progress = std::function<void(std::size_t position, std::size_t upper)>;

    // Reads and converts a database as WorkingState::Load does, with its errors; nothing is
    // put in place. With `progress`, the lines are counted first for its upper end.
    LoadOutcome Load(const std::filesystem::path& file, TextEncoding encoding, CommentMode mode,
                     std::size_t maxBytes = kMaxDatabaseBytes, const Progress& progress = {});

    // Re-admits every rejected line, as WorkingState::Readmit with every position.
    void ReadmitAll(CommentMode mode);

    const Summary& GetSummary() const { return summary_; }
    const LineArena& Rejected() const { return rejected_; }
    // Saves the rejected lines as a text list file.
    void SaveRejected(const std::filesystem::path& path) const;

    // Puts the files into the format's folder beside the program, as Export does.
    ExportResult Export(const ProgramLayout& layout, const ResourceLibraries& libraries);
    // Puts them into the folder the user named, as ExportInto does.
    ExportResult ExportInto(const ResourceLibraries& libraries);

private:
    struct OutputFile;
    class Files;

    // Converts the lines of a chunk, the header first; false when the header is refused.
    bool ConvertChunk(std::string_view chunk, bool& header, CommentMode mode, std::size_t& position,
                      std::size_t upper, const Progress& progress);
    bool FileRecord(std::string_view record, std::string_view comment, CommentMode mode);
    // Counts a camera and writes it into its file.
    void FileFields(const RecordFields& fields, CommentMode mode);
    // Builds a POI line in the scratch space.
    std::string_view BuildInScratch(const PoiLineParts& parts, std::size_t room, CommentMode mode,
                                    PoiLineShape& shape);
    void WriteCountCells();
    std::size_t Place(FolderPreparation preparation, const IconSoundSavers& savers);

    const ExportChoice* choice_;
    std::filesystem::path folder_;
    std::unique_ptr<Files> files_;
    std::array<std::size_t, kCategoryCount> counts_{};
    bool counted_ = false;
    bool headerOnly_ = true;
    Summary summary_;
    // The speeds counted since the summary last took them.
    SpeedTally speeds_;
    LineArena rejected_;
    // Where the POI line of a zone whose name holds an "@" is built, to find its file.
    std::vector<char> scratch_;
};

}  // namespace velotrap
