#include "core/database/working_state.h"

#include "core/database/line_normalisation.h"

#include <algorithm>
#include <new>
#include <system_error>

#include "core/error.h"
#include "core/io/large_block.h"
#include "core/text/cp1251.h"
#include "core/text/integer_text.h"
#include "core/text/strings.h"
#include "core/text/text_list_file.h"
#include "core/text/translit.h"

namespace velotrap {
namespace {

constexpr std::size_t kHeaderFieldCount = 7;
constexpr std::size_t kReadmittedFieldCount = 7;
constexpr std::size_t kRecordFieldsUsed = 5;

bool FileExists(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

// The text of the header line that holds the field names: after its first "=", or without
// its first character when it has none.
std::string_view HeaderValue(std::string_view header) {
    if (const auto equals = header.find('='); equals != std::string_view::npos) {
        return header.substr(equals + 1);
    }
    return header.substr(std::min<std::size_t>(1, header.size()));
}

// The first fields of a record, cut as Split cuts them at ",": a trailing comma adds no field.
std::size_t LeadingFields(std::string_view record,
                          std::array<std::string_view, kRecordFieldsUsed>& fields) {
    std::size_t count = 0;
    while (count < fields.size() && !record.empty()) {
        const auto comma = record.find(',');
        if (comma == std::string_view::npos) {
            fields[count++] = record;
            break;
        }
        fields[count++] = record.substr(0, comma);
        record.remove_prefix(comma + 1);
    }
    return count;
}

// The two pieces of a database line split at "//": the record and the comment (the text
// up to a further "//"). Nothing when Split would give fewer than two pieces.
bool SplitRecordAndComment(std::string_view line, std::string_view& record,
                           std::string_view& comment) {
    const auto separator = line.find("//");
    if (separator == std::string_view::npos) {
        return false;
    }
    const std::string_view rest = line.substr(separator + 2);
    if (rest.empty()) {
        return false;
    }
    record = line.substr(0, separator);
    comment = rest.substr(0, rest.find("//"));
    return true;
}

// A comment as it is written into a POI line: every comma turned into a blank.
struct CommentPiece {
    std::string_view text;
};

std::size_t MaxPieceLength(const CommentPiece& piece) {
    return piece.text.size();
}

char* CopyPiece(char* out, const CommentPiece& piece) {
    char* const end = velotrap::CopyPiece(out, piece.text);
    std::replace(out, end, ',', ' ');
    return end;
}

Error OutOfMemory() {
    return Error("Not enough memory to load the database");
}

}  // namespace

const std::string& EmptyCommentPlaceholder() {
    static const std::string text = Utf8ToCp1251("Нет комментария ---");
    return text;
}

const std::string& ReadmittedComment() {
    static const std::string text = Utf8ToCp1251("Нет комментария");
    return text;
}

WorkingState::WorkingState(ProgramLayout layout) : layout_(std::move(layout)) {
    Reset();
}

WorkingState::WorkingState(const std::filesystem::path& programFolder)
    : WorkingState(PortableLayout(programFolder)) {}

void WorkingState::Reset() {
    for (auto& lines : categoryLines_) {
        lines = LineStore();
    }
    csvFolder_ = layout_.CsvFolder();
    iconsAvailable_ = FileExists(layout_.ResourceLibrary("icons.dll"));
    soundAvailable_ = FileExists(layout_.ResourceLibrary("sound.dll"));
    summary_.Reset();
}

LoadOutcome WorkingState::Load(const std::filesystem::path& file, const LoadHooks& hooks,
                               const LoadOptions& options) {
    Reset();
    const FileContents contents = ReadTextFile(file, options.maxBytes);
    std::string_view bytes(contents.block.data(), contents.size);
    if (ReadsAsUtf8(bytes, options.encoding)) {
        // Code page 1251 is never longer than its UTF-8 form, so the file's block takes it.
        bytes = {contents.block.data(), ConvertUtf8ToCp1251(bytes, contents.block.data())};
    }
    try {
        return LoadLines(bytes, hooks);
    } catch (const std::bad_alloc&) {
        throw OutOfMemory();
    }
}

LoadOutcome WorkingState::LoadBytes(std::string_view bytes, const LoadHooks& hooks,
                                    TextEncoding encoding) {
    Reset();
    try {
        if (ReadsAsUtf8(bytes, encoding)) {
            std::string converted(bytes.size(), '\0');
            converted.resize(ConvertUtf8ToCp1251(bytes, converted.data()));
            return LoadLines(converted, hooks);
        }
        return LoadLines(bytes, hooks);
    } catch (const std::bad_alloc&) {
        throw OutOfMemory();
    }
}

LoadOutcome WorkingState::LoadLines(std::string_view bytes, const LoadHooks& hooks) {
    TextLineCursor cursor(bytes);
    std::string_view header;
    if (!cursor.Next(header)) {
        throw Error("List index out of bounds (0)");
    }
    headerFields_ = Split(HeaderValue(header), ",");
    if (headerFields_->size() != kHeaderFieldCount) {
        saveEnabled_ = false;
        return LoadOutcome::HeaderRefused;
    }
    rejected_.clear();

    // The progress bar's upper end is the number of lines, known before the first is converted.
    std::size_t upper = 1;
    std::string_view skipped;
    for (TextLineCursor counter = cursor; counter.Next(skipped);) {
        ++upper;
    }
    if (upper > 1) {
        RedrawSuspension suspension(summary_);
        saveEnabled_ = true;
        ConvertLines(cursor, upper, hooks);
    }
    if (hooks.progress) {
        hooks.progress(upper, upper, false);
    }
    return upper > 1 ? LoadOutcome::Loaded : LoadOutcome::HeaderOnly;
}

void WorkingState::ConvertLines(TextLineCursor cursor, std::size_t upper, const LoadHooks& hooks) {
    // Each line is normalised just before it is converted; nothing reads the normalised lines
    // afterwards, so they are not kept.
    std::string scratch;
    std::string_view read;
    for (std::size_t i = 1; i < upper && cursor.Next(read); ++i) {
        if (hooks.progress) {
            hooks.progress(i, upper, i % 10 == 0);
        }
        const std::string_view line = NormaliseSeparator(read, scratch);
        std::string_view record;
        std::string_view comment;
        if (!SplitRecordAndComment(line, record, comment)) {
            if (!line.empty()) {
                rejected_.emplace_back(line);
            }
            continue;
        }
        const CommentMode mode = hooks.commentMode ? hooks.commentMode() : CommentMode::Translit;
        ConvertRecord(Trim(record), Trim(comment), mode);
    }
}

void WorkingState::ConvertRecord(std::string_view record, std::string_view comment,
                                 CommentMode mode) {
    if (record.empty()) {
        return;
    }
    std::array<std::string_view, kRecordFieldsUsed> fields;
    if (LeadingFields(record, fields) < kRecordFieldsUsed) {
        return;
    }
    const auto speed = TryParseInteger(fields[4]);
    if (!speed) {
        return;
    }
    const std::string_view text = comment.empty() ? EmptyCommentPlaceholder() : comment;
    // Commas become blanks as the line is written; that moves no "---".
    const std::string_view name = text.substr(0, text.find("---"));
    const std::int32_t typeCode = ParseInteger(fields[3]);

    RedrawSuspension suspension(summary_);
    if (const auto row = RowForTypeCode(typeCode)) {
        if (mode == CommentMode::Translit) {
            categoryLines_[*row].Append(fields[1], ",", fields[2], ",", TranslitPiece{name, true},
                                        "@", fields[4], ",\"[", TranslitPiece{text, true}, "]\"");
        } else {
            categoryLines_[*row].Append(fields[1], ",", fields[2], ",", CommentPiece{name}, "@",
                                        fields[4], ",\"[", CommentPiece{text}, "]\"");
        }
        summary_.CountSpeed(*row, *speed);
    }
    WriteCountCells();
}

void WorkingState::WriteCountCells() {
    std::array<std::int64_t, kCategoryCount> counts;
    for (std::size_t row = 0; row < kCategoryCount; ++row) {
        counts[row] = static_cast<std::int64_t>(categoryLines_[row].size());
    }
    summary_.SetCountCells(counts);
}

void WorkingState::Readmit(std::vector<std::size_t> positions, CommentMode mode) {
    std::sort(positions.begin(), positions.end());
    positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
    positions.erase(std::lower_bound(positions.begin(), positions.end(), rejected_.size()),
                    positions.end());
    if (positions.empty()) {
        return;
    }
    RedrawSuspension suspension(summary_);
    for (const std::size_t position : positions) {
        const std::string_view text = Trim(rejected_[position]);
        if (SplitView(text, ",").size() == kReadmittedFieldCount) {
            ConvertRecord(text, ReadmittedComment(), mode);
        }
    }
    std::vector<std::string> kept;
    kept.reserve(rejected_.size() - positions.size());
    auto next = positions.begin();
    for (std::size_t i = 0; i < rejected_.size(); ++i) {
        if (next != positions.end() && *next == i) {
            ++next;
        } else {
            kept.push_back(std::move(rejected_[i]));
        }
    }
    rejected_ = std::move(kept);
}

}  // namespace velotrap
