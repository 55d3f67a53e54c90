/*
 * Cuts a text into lines in place and writes lines back to a file. The cursor fixes its end at the
 * first NUL when it is built, and each call of Next moves its start past one line and its line
 * end. The lines are views into the caller's bytes, which must outlive them.
 */
#include "core/text/text_list_file.h"

#include <bit>
#include <cstdint>

#include "core/io/atomic_output_file.h"
#include "core/text/byte_marks.h"

namespace velotrap {

TextLineCursor::TextLineCursor(std::string_view bytes)
    : next_(bytes.data()), end_(bytes.data() + bytes.size()) {
    if (const auto nul = bytes.find('\0'); nul != std::string_view::npos) {
        end_ = bytes.data() + nul;
    }
}

namespace {

// The first CR or LF from `from`, or `end`: one search for both.
const char* FindLineEnd(const char* from, const char* end) {
    for (; end - from >= 16; from += 16) {
        if (const std::uint32_t marks = MarkBytes(from, '\r') | MarkBytes(from, '\n')) {
            // Bit k of the marks stands for byte k, so the lowest set bit is the earliest line end
            // of either kind.
            return from + std::countr_zero(marks);
        }
    }
    for (; from != end; ++from) {
        if (*from == '\r' || *from == '\n') {
            return from;
        }
    }
    return end;
}

}  // namespace

bool TextLineCursor::Next(std::string_view& line) {
    if (next_ >= end_) {
        return false;
    }
    const char* const lineEnd = FindLineEnd(next_, end_);
    line = std::string_view(next_, static_cast<std::size_t>(lineEnd - next_));
    if (lineEnd == end_) {
        next_ = end_;
        return true;
    }
    next_ = lineEnd + 1;
    // CR LF counts as one line end: "a\r\nb" gives "a" and "b", with no empty line between.
    if (*lineEnd == '\r' && next_ != end_ && *next_ == '\n') {
        ++next_;
    }
    return true;
}

void SaveTextLines(const std::filesystem::path& path, const std::vector<std::string>& lines) {
    AtomicOutputFile out(path);
    for (const auto& line : lines) {
        out.Write(line);
        out.Write("\r\n");
    }
    out.Commit();
}

}  // namespace velotrap
