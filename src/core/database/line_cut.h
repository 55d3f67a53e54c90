#pragma once

#include <cstddef>
#include <string_view>

#include "core/database/line_rules.h"
#include "core/text/strings.h"

namespace velotrap {

// The steps of the line rules that follow the search for their bytes, shared by the cut of one
// line and the scan of many lines at once. Inline: they run on every line.

// Where the separators start in a line, npos for none: the first pair of backslashes, the first
// pair of slashes and the next pair of slashes that starts at least two bytes after it.
struct LineSeparators {
    std::size_t backslashes;
    std::size_t slashes;
    std::size_t nextSlashes;
};

// The record and the comment, untrimmed, as SplitDatabaseLine finds them. False when the line
// has no comment part.
inline bool SplitAtSeparators(std::string_view line, const LineSeparators& separators,
                              std::string_view& record, std::string_view& comment) {
    const std::size_t size = line.size();
    const std::size_t backslashes = separators.backslashes;
    const std::size_t slashes = separators.slashes;
    if (backslashes != std::string_view::npos) {
        // The line holds "<head>\//\<tail>" once normalised.
        if (slashes != std::string_view::npos && slashes < backslashes) {
            record = line.substr(0, slashes);
            const std::size_t start = slashes + 2;
            const std::size_t next = separators.nextSlashes;
            const std::size_t end =
                next != std::string_view::npos && next < backslashes ? next : backslashes + 1;
            comment = line.substr(start, end - start);
        } else {
            record = line.substr(0, backslashes + 1);
            const std::size_t end = slashes == std::string_view::npos ? size : slashes;
            comment = line.substr(backslashes, end - backslashes);
        }
        return true;
    }
    if (slashes == std::string_view::npos) {
        const std::size_t blank = line.find(' ');
        if (blank == std::string_view::npos) {
            return false;
        }
        // The blank became " // ": the record keeps a blank, the comment starts with one.
        record = line.substr(0, blank + 1);
        comment = line.substr(blank);
        return true;
    }
    const std::size_t start = slashes + 2;
    if (start >= size) {
        return false;
    }
    record = line.substr(0, slashes);
    const std::size_t next = separators.nextSlashes;
    comment =
        line.substr(start, next == std::string_view::npos ? std::string_view::npos : next - start);
    return true;
}

// Trims the record and the comment into `cut` and cuts the record's fields at `commas`: the
// first commas of the line in order, up to five, at least all those that lie in the record.
// Leaves the name's length alone.
inline void CutTrimmedRecord(std::string_view record, std::string_view comment,
                             const char* const* commas, std::size_t commaCount, CutLine& cut) {
    cut.record = Trim(record);
    cut.comment = Trim(comment);
    // Trimming removes no comma: the commas of the record are the first of the line that lie
    // before its end.
    const char* const start = cut.record.data();
    const char* const end = start + cut.record.size();
    const char* from = start;
    cut.fieldCount = 0;
    for (std::size_t i = 0; i < commaCount; ++i) {
        const char* const comma = commas[i];
        if (comma >= end) {
            break;
        }
        cut.fields[cut.fieldCount++] = {from, static_cast<std::size_t>(comma - from)};
        from = comma + 1;
    }
    // The rest after the last comma is one more field unless it is empty (a trailing comma adds
    // no field).
    if (cut.fieldCount < kCutFieldCount && from < end) {
        cut.fields[cut.fieldCount++] = {from, static_cast<std::size_t>(end - from)};
    }
}

}  // namespace velotrap
