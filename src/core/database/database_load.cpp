/*
 * Turns a database, read from a file or handed over as bytes, into filed records. Both entries
 * reset the state, refuse UTF-16, bring UTF-8 to code page 1251 and pass the text to LoadLines,
 * which checks the header before ConvertLines splits and files the lines after it. Running out of
 * memory in LoadLines reaches the caller as an Error with a plain message.
 */
#include <algorithm>
#include <new>

#include "core/database/line_count.h"
#include "core/database/line_rules.h"
#include "core/database/working_state.h"
#include "core/error.h"
#include "core/io/file_bytes.h"
#include "core/text/strings.h"
#include "core/text/text_encoding.h"

namespace velotrap {
namespace {

Error OutOfMemory() {
    return Error("Not enough memory to load the database");
}

}  // namespace

LoadOutcome WorkingState::Load(const std::filesystem::path& file, const LoadHooks& hooks,
                               const LoadOptions& options) {
    Reset();
    const FileContents contents = ReadTextFile(file, options.maxBytes);
    std::string_view bytes(contents.block.data(), contents.size);
    RefuseUtf16(bytes);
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
    RefuseUtf16(bytes);
    try {
        if (ReadsAsUtf8(bytes, encoding)) {
            // The code page 1251 form is never longer, so the input's size is room enough; the
            // string then shrinks to the length written and lives until LoadLines returns.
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
    // Empty text, or text that starts with a NUL, has not even a header line.
    if (!cursor.Next(header)) {
        throw Error("List index out of bounds (0)");
    }
    if (!HeaderAccepted(header)) {
        saveEnabled_ = false;
        return LoadOutcome::HeaderRefused;
    }
    rejected_.clear();

    // The progress bar's upper end is the number of lines, known before the first is converted;
    // without a bar they are not counted.
    const std::size_t upper = hooks.progress ? CountLines(bytes) : 0;
    std::string_view first;
    // Looks ahead on a copy, so that the cursor handed to ConvertLines still stands before the
    // first line after the header.
    const bool headerOnly = !TextLineCursor(cursor).Next(first);
    if (!headerOnly) {
        RedrawSuspension suspension(summary_);
        saveEnabled_ = true;
        ConvertLines(cursor, upper, hooks);
    }
    if (hooks.progress) {
        hooks.progress(upper, upper, false);
    }
    return headerOnly ? LoadOutcome::HeaderOnly : LoadOutcome::Loaded;
}

void WorkingState::ConvertLines(TextLineCursor cursor, std::size_t upper, const LoadHooks& hooks) {
    // The count cells are written once, after the last record, or with the counts so far when
    // a record's conversion fails.
    bool counted = false;
    try {
        std::string_view line;
        for (std::size_t i = 1; cursor.Next(line); ++i) {
            if (hooks.progress) {
                hooks.progress(i, upper, i % 10 == 0);
            }
            std::string_view record;
            std::string_view comment;
            if (!SplitDatabaseLine(line, record, comment)) {
                if (!line.empty()) {
                    // Kept untrimmed, as read; an empty line is dropped without being counted as
                    // rejected.
                    rejected_.push_back(line);
                }
                continue;
            }
            const CommentMode mode =
                hooks.commentMode ? hooks.commentMode() : CommentMode::Translit;
            // FileRecord stands first because || would skip it, and lose the record, once
            // `counted` is true.
            counted = FileRecord(Trim(record), Trim(comment), mode) || counted;
        }
    } catch (...) {
        if (counted) {
            WriteCountCells();
        }
        throw;
    }
    if (counted) {
        WriteCountCells();
    }
}

}  // namespace velotrap
