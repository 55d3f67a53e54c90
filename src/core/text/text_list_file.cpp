#include "core/text/text_list_file.h"

#include <algorithm>
#include <cstring>

#include "core/io/atomic_output_file.h"

namespace velotrap {

TextLineCursor::TextLineCursor(std::string_view bytes)
    : next_(bytes.data()), end_(bytes.data() + bytes.size()), nextCr_(nullptr), nextLf_(nullptr) {
    if (const auto nul = bytes.find('\0'); nul != std::string_view::npos) {
        end_ = bytes.data() + nul;
    }
}

const char* TextLineCursor::Find(char c, const char*& cached) const {
    if (cached == nullptr || (cached < next_ && cached != end_)) {
        const void* found = std::memchr(next_, c, static_cast<std::size_t>(end_ - next_));
        cached = found != nullptr ? static_cast<const char*>(found) : end_;
    }
    return cached;
}

bool TextLineCursor::Next(std::string_view& line) {
    if (next_ >= end_) {
        return false;
    }
    const char* const cr = Find('\r', nextCr_);
    const char* const lf = Find('\n', nextLf_);
    const char* const lineEnd = std::min(cr, lf);
    line = std::string_view(next_, static_cast<std::size_t>(lineEnd - next_));
    if (lineEnd == end_) {
        next_ = end_;
        return true;
    }
    next_ = lineEnd + 1;
    if (lineEnd == cr && next_ == lf) {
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
