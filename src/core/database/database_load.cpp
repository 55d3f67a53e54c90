#include <algorithm>
#include <new>

#include "core/database/line_normalisation.h"
#include "core/database/working_state.h"
#include "core/error.h"
#include "core/io/file_bytes.h"
#include "core/text/strings.h"
#include "core/text/text_encoding.h"

namespace velotrap {
namespace {

constexpr std::size_t kHeaderFieldCount = 7;

// The text of the header line that holds the field names: after its first "=", or without
// its first character when it has none.
std::string_view HeaderValue(std::string_view header) {
    if (const auto equals = header.find('='); equals != std::string_view::npos) {
        return header.substr(equals + 1);
    }
    return header.substr(std::min<std::size_t>(1, header.size()));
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

Error OutOfMemory() {
    return Error("Not enough memory to load the database");
}

}  // namespace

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
    if (SplitView(HeaderValue(header), ",").size() != kHeaderFieldCount) {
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

}  // namespace velotrap
