#include "core/export/stream_export.h"

#include <algorithm>
#include <new>
#include <string>
#include <vector>

#include "core/database/database_line_scan.h"
#include "core/database/line_rules.h"
#include "core/database/record_fields.h"
#include "core/error.h"
#include "core/export/export_messages.h"
#include "core/io/atomic_output_file.h"
#include "core/io/file_bytes.h"
#include "core/io/large_block.h"
#include "core/io/text_chunk_reader.h"
#include "core/io/unnamed_file.h"
#include "core/text/strings.h"
#include "core/text/text_list_file.h"
#include "core/text/utf8_decode.h"

namespace velotrap {
namespace {

namespace fs = std::filesystem;

// What a file holds before it goes to its file: enough to make few large writes.
constexpr std::size_t kFlushSize = std::size_t{256} << 10;
constexpr std::size_t kZoneFileCount = kSummaryColumnCount - kFirstSpeedColumn;
// A file's share of the room where lines are built: a flush's worth and the longest usual line.
constexpr std::size_t kLinesCapacity = kFlushSize + (kFlushSize >> 2);

// The folder itself when it exists, else its nearest existing parent: the file system where
// the export's files are to be named.
fs::path ExistingFolder(fs::path folder) {
    std::error_code error;
    folder = fs::absolute(folder, error);
    while (!fs::is_directory(folder, error) && folder.has_relative_path()) {
        folder = folder.parent_path();
    }
    return folder;
}

// Whether the bytes may be UTF-8 as TextEncoding::Auto reads them: a byte-order mark, or a first
// byte above 127 that begins a valid sequence. The whole text decides then, in memory.
bool MayBeUtf8(TextChunkReader& reader) {
    std::string_view chunk;
    bool first = true;
    while (reader.Next(chunk)) {
        if (first && chunk.starts_with("\xEF\xBB\xBF")) {
            return true;
        }
        first = false;
        for (std::size_t i = 0; i < chunk.size(); ++i) {
            const auto byte = static_cast<unsigned char>(chunk[i]);
            if (byte >= 0x80) {
                const auto* p = reinterpret_cast<const unsigned char*>(chunk.data() + i);
                return DecodeUtf8(p, chunk.size() - i).valid;
            }
        }
    }
    return false;
}

// The speed column whose caption is the text, or 0 for none: a zone under no caption lands in
// no file.
std::size_t SpeedColumn(std::string_view text) {
    const auto& columns = SummaryColumns();
    for (std::size_t c = kFirstSpeedColumn; c < columns.size(); ++c) {
        if (columns[c].caption == text) {
            return c;
        }
    }
    return 0;
}

}  // namespace

struct StreamConversion::OutputFile {
    std::unique_ptr<UnnamedFile> file;
    std::unique_ptr<PointWriter> writer;
    // What the writer appended: what opens and closes the file.
    std::string buffer;
    // The writer of the file's points, or null when it writes the lines as they are.
    const PointFormatWriter* points = nullptr;
    // The lines or points, built in place: the file's share of the room for them, or ownLines
    // once one needs more.
    char* lines = nullptr;
    std::unique_ptr<char[]> ownLines;
    std::size_t linesSize = 0;
    std::size_t linesCapacity = 0;
    std::size_t cameras = 0;
    std::size_t leftOut = 0;

    // Where a line of at most `room` bytes is to be built, after the lines before it.
    char* LineRoom(std::size_t room) {
        if (linesCapacity - linesSize < room) {
            WriteLines();
            if (linesCapacity < room) {
                ownLines = std::make_unique_for_overwrite<char[]>(room);
                lines = ownLines.get();
                linesCapacity = room;
            }
        }
        return lines + linesSize;
    }

    void LineBuilt(const char* end) {
        linesSize = static_cast<std::size_t>(end - lines);
        if (linesSize >= kFlushSize) {
            WriteLines();
        }
    }

    void WriteLines() {
        if (linesSize > 0) {
            file->Write({lines, linesSize});
            linesSize = 0;
        }
    }
};

// The export's files while the database is read, and the same files when the export puts them
// in place.
class StreamConversion::Files final : public ExportFiles {
public:
    Files(const ExportChoice& choice, fs::path staging)
        : choice_(choice), staging_(std::move(staging)) {}

    // The file of a category row, or of a speed column of the zones' row, made at its first
    // camera.
    OutputFile& Open(std::size_t row, std::size_t column) {
        OutputFile& out = column == 0 ? rows_[row] : zones_[column - kFirstSpeedColumn];
        if (!out.file) {
            out.file = std::make_unique<UnnamedFile>(staging_);
            out.writer = choice_.format->makeWriter(Info(row, column));
            out.points = out.writer->Points();
            out.lines = LinesRoom(row, column);
            out.linesCapacity = kLinesCapacity;
            out.writer->Begin(out.buffer);
            if (!out.buffer.empty()) {
                out.file->Write(out.buffer);
                out.buffer.clear();
            }
        }
        return out;
    }

    // Every file complete, before any is put in place.
    void Finish() {
        for (OutputFile& out : rows_) {
            Finish(out);
        }
        for (OutputFile& out : zones_) {
            Finish(out);
        }
    }

    void SetRowCounts(const std::array<std::size_t, kCategoryCount>& counts) { counts_ = counts; }

    bool RowHasCameras(std::size_t row) const override { return counts_[row] > 0; }

    bool ZoneHasCameras(std::size_t column) const override {
        return zones_[column - kFirstSpeedColumn].cameras > 0;
    }

    std::size_t Put(const fs::path& path, const PointFileInfo&, std::size_t row,
                    std::size_t column) override {
        OutputFile& out = column == 0 ? rows_[row] : zones_[column - kFirstSpeedColumn];
        out.file->Name(path);
        return out.leftOut;
    }

private:
    // Every file's share of one large block, made at the first file: the shares are touched as
    // they fill, a huge page at a time instead of a page fault every 4 KiB.
    char* LinesRoom(std::size_t row, std::size_t column) {
        if (linesRoom_.data() == nullptr) {
            linesRoom_ = LargeBlock((kCategoryCount + kZoneFileCount) * kLinesCapacity);
        }
        const std::size_t slot = column == 0 ? row : kCategoryCount + column - kFirstSpeedColumn;
        return linesRoom_.data() + slot * kLinesCapacity;
    }

    PointFileInfo Info(std::size_t row, std::size_t column) const {
        const Category& category = Categories()[row];
        const std::string_view speed = column == 0 ? "" : SummaryColumns()[column].caption;
        const std::string icon = choice_.withIcons ? category.FileBaseName() + std::string(speed) +
                                                         std::string(choice_.format->icon.extension)
                                                   : "";
        return MakePointFileInfo(category, speed, icon);
    }

    static void Finish(OutputFile& out) {
        if (!out.file) {
            return;
        }
        out.WriteLines();
        out.ownLines.reset();
        out.writer->End(out.buffer);
        out.file->Write(out.buffer);
        out.buffer = std::string();
    }

    const ExportChoice& choice_;
    fs::path staging_;
    std::array<OutputFile, kCategoryCount> rows_;
    std::array<OutputFile, kZoneFileCount> zones_;
    std::array<std::size_t, kCategoryCount> counts_{};
    LargeBlock linesRoom_;
};

StreamConversion::StreamConversion(const ExportChoice* choice, fs::path folder)
    : choice_(choice), folder_(std::move(folder)) {
    if (choice_ != nullptr) {
        files_ = std::make_unique<Files>(*choice_, ExistingFolder(folder_));
    }
}

StreamConversion::~StreamConversion() = default;

LoadOutcome StreamConversion::Load(const fs::path& file, TextEncoding encoding, CommentMode mode,
                                   std::size_t maxBytes, const Progress& progress) {
    try {
        TextChunkReader reader(file, maxBytes);
        bool header = true;
        std::size_t position = 0;
        if (encoding == TextEncoding::Utf8 ||
            (encoding == TextEncoding::Auto && MayBeUtf8(reader))) {
            // A UTF-8 database is converted whole, as the window's load does.
            const FileContents contents = ReadTextFile(file, maxBytes);
            std::string_view bytes(contents.block.data(), contents.size);
            RefuseUtf16(bytes);
            if (ReadsAsUtf8(bytes, encoding)) {
                bytes = {contents.block.data(), ConvertUtf8ToCp1251(bytes, contents.block.data())};
            }
            std::size_t upper = 0;
            if (progress) {
                std::string_view line;
                for (TextLineCursor counter(bytes); counter.Next(line);) {
                    ++upper;
                }
            }
            if (!ConvertChunk(bytes, header, mode, position, upper, progress)) {
                return LoadOutcome::HeaderRefused;
            }
        } else {
            reader.Rewind();
            std::size_t upper = 0;
            std::string_view chunk;
            if (progress) {
                while (reader.Next(chunk)) {
                    std::string_view line;
                    for (TextLineCursor counter(chunk); counter.Next(line);) {
                        ++upper;
                    }
                }
                reader.Rewind();
            }
            while (reader.Next(chunk)) {
                if (!ConvertChunk(chunk, header, mode, position, upper, progress)) {
                    return LoadOutcome::HeaderRefused;
                }
            }
        }
        if (header) {
            throw Error("List index out of bounds (0)");
        }
        if (progress) {
            progress(position, position);
        }
    } catch (const std::bad_alloc&) {
        throw Error("Not enough memory to load the database");
    } catch (...) {
        WriteCountCells();
        throw;
    }
    WriteCountCells();
    return headerOnly_ ? LoadOutcome::HeaderOnly : LoadOutcome::Loaded;
}

bool StreamConversion::ConvertChunk(std::string_view chunk, bool& header, CommentMode mode,
                                    std::size_t& position, std::size_t upper,
                                    const Progress& progress) {
    DatabaseLineScan scan(chunk);
    // Made once: clearing them for every line costs more than reading the line.
    CutLine cut;
    RecordFields fields;
    std::string_view line;
    if (header) {
        if (!scan.Next(line)) {
            return true;
        }
        header = false;
        RefuseUtf16(line);
        if (!HeaderAccepted(line)) {
            return false;
        }
        position = 1;
    }
    while (scan.Next(line)) {
        if (progress) {
            progress(position, upper);
        }
        ++position;
        headerOnly_ = false;
        if (!scan.Cut(cut)) {
            if (!line.empty()) {
                rejected_.push_back(line);
            }
            continue;
        }
        if (ReadCutFields(cut, fields)) {
            counted_ = true;
            FileFields(fields, mode);
        }
    }
    return true;
}

bool StreamConversion::FileRecord(std::string_view record, std::string_view comment,
                                  CommentMode mode) {
    RecordFields fields;
    if (!ReadRecordFields(record, comment, fields)) {
        return false;
    }
    FileFields(fields, mode);
    return true;
}

void StreamConversion::FileFields(const RecordFields& fields, CommentMode mode) {
    const auto row = RowForTypeCode(fields.typeCode);
    if (!row) {
        return;
    }
    ++counts_[*row];
    speeds_.Count(*row, fields.speed);
    if (choice_ == nullptr || !choice_->ticked[*row]) {
        return;
    }
    const PoiLineParts parts{fields.x, fields.y, fields.name, fields.speedText, fields.comment};
    const std::size_t room = MaxPoiLineLength(parts) + 4;
    PoiLineShape shape;
    // A zone is filed under the text after the first "@" of its `name@speed`: the speed, or a
    // rendering of part of a name that holds an "@", which only the built line gives.
    const bool nameHasAt = *row == kSpeedZoneRow && fields.name.find('@') != std::string_view::npos;
    std::string_view built;
    if (nameHasAt) {
        built = BuildInScratch(parts, room, mode, shape);
    }
    std::size_t column = 0;
    if (*row == kSpeedZoneRow) {
        column = SpeedColumn(nameHasAt ? SpeedFileText(RecordOf(built, shape)) : fields.speedText);
        if (column == 0) {
            return;
        }
    }
    OutputFile& out = files_->Open(*row, column);
    ++out.cameras;
    if (out.points == nullptr) {
        // The line is built where the file's bytes end (or copied there when it is built).
        char* end = out.LineRoom(room + 2);
        end = nameHasAt ? CopyPiece(end, built) : WritePoiLine(end, parts, mode, shape);
        *end++ = '\r';
        *end++ = '\n';
        out.LineBuilt(end);
        return;
    }
    // A point is written straight from the record's fields, rendered as its line would be.
    const auto point = PointOfFields(fields, mode);
    if (!point) {
        ++out.leftOut;
        return;
    }
    out.LineBuilt(out.points->WritePoint(out.LineRoom(out.points->MaxPointLength(*point)), *point));
}

std::string_view StreamConversion::BuildInScratch(const PoiLineParts& parts, std::size_t room,
                                                  CommentMode mode, PoiLineShape& shape) {
    if (scratch_.size() < room) {
        scratch_.resize(room * 2);
    }
    char* const end = WritePoiLine(scratch_.data(), parts, mode, shape);
    return {scratch_.data(), static_cast<std::size_t>(end - scratch_.data())};
}

void StreamConversion::WriteCountCells() {
    speeds_.AddTo(summary_);
    if (!counted_) {
        return;
    }
    std::array<std::int64_t, kCategoryCount> counts;
    for (std::size_t row = 0; row < kCategoryCount; ++row) {
        counts[row] = static_cast<std::int64_t>(counts_[row]);
    }
    summary_.SetCountCells(counts);
}

void StreamConversion::ReadmitAll(CommentMode mode) {
    try {
        for (std::size_t i = 0; i < rejected_.size(); ++i) {
            const std::string_view text = Trim(rejected_[i]);
            if (ReadmissibleLine(text)) {
                counted_ = FileRecord(text, ReadmittedComment(), mode) || counted_;
            }
        }
    } catch (...) {
        WriteCountCells();
        throw;
    }
    WriteCountCells();
    rejected_.clear();
}

void StreamConversion::SaveRejected(const fs::path& path) const {
    AtomicOutputFile out(path);
    for (std::size_t i = 0; i < rejected_.size(); ++i) {
        out.Write(rejected_[i]);
        out.Write("\r\n");
    }
    out.Commit();
}

std::size_t StreamConversion::Place(FolderPreparation preparation, const IconSoundSavers& savers) {
    files_->Finish();
    files_->SetRowCounts(counts_);
    return PlaceExport(folder_, preparation, *choice_, savers, *files_);
}

ExportResult StreamConversion::Export(const ProgramLayout& layout,
                                      const ResourceLibraries& libraries) {
    // The format's folder is made one level only: its parent must be there.
    CreateDataFolder(layout);
    const std::size_t leftOut =
        Place(FolderPreparation::ClearAllFiles, MakeSavers(*choice_->format, libraries));
    return {folder_, std::string(choice_->format->closingMessage), leftOut,
            leftOut > 0 ? LeftOutMessage(leftOut) : std::string()};
}

ExportResult StreamConversion::ExportInto(const ResourceLibraries& libraries) {
    const std::size_t leftOut =
        Place(FolderPreparation::ClearExportFiles, MakeSavers(*choice_->format, libraries));
    return {folder_, std::string(choice_->format->closingMessage), leftOut,
            leftOut > 0 ? LeftOutMessage(leftOut) : std::string()};
}

}  // namespace velotrap
