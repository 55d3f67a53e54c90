#include "core/database/line_rules.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "core/error.h"
#include "core/text/strings.h"

namespace velotrap {

namespace {

constexpr auto npos = std::string_view::npos;

// The first position at or after `from` where `c` stands twice in a row; memchr finds the
// candidates, so a line costs a few vector scans rather than a look at every byte.
std::size_t FindPair(std::string_view line, std::size_t from, char c) {
    const char* const data = line.data();
    const std::size_t size = line.size();
    while (from + 1 < size) {
        const void* found = std::memchr(data + from, c, size - from - 1);
        if (found == nullptr) {
            return npos;
        }
        const auto at = static_cast<std::size_t>(static_cast<const char*>(found) - data);
        if (data[at + 1] == c) {
            return at;
        }
        from = at + 2;
    }
    return npos;
}

}  // namespace

bool SplitDatabaseLine(std::string_view line, std::string_view& record, std::string_view& comment) {
    const std::size_t size = line.size();
    const std::size_t backslashes = FindPair(line, 0, '\\');
    const std::size_t slashes = FindPair(line, 0, '/');
    if (backslashes != npos) {
        // The line holds "<head>\//\<tail>" once normalised.
        if (slashes != npos && slashes < backslashes) {
            record = line.substr(0, slashes);
            const std::size_t start = slashes + 2;
            const std::size_t next = FindPair(line, start, '/');
            const std::size_t end = next != npos && next < backslashes ? next : backslashes + 1;
            comment = line.substr(start, end - start);
        } else {
            record = line.substr(0, backslashes + 1);
            const std::size_t end = slashes == npos ? size : slashes;
            comment = line.substr(backslashes, end - backslashes);
        }
        return true;
    }
    if (slashes == npos) {
        const std::size_t blank = line.find(' ');
        if (blank == npos) {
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
    const std::size_t next = FindPair(line, start, '/');
    comment = line.substr(start, next == npos ? npos : next - start);
    return true;
}

bool HeaderAccepted(std::string_view header) {
    constexpr std::size_t kHeaderFieldCount = 7;
    const auto equals = header.find('=');
    const std::string_view value = equals != std::string_view::npos
                                       ? header.substr(equals + 1)
                                       : header.substr(std::min<std::size_t>(1, header.size()));
    return SplitView(value, ",").size() == kHeaderFieldCount;
}

void RefuseUtf16(std::string_view bytes) {
    if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) {
        throw Error(std::string(kUtf16DatabaseMessage));
    }
}

bool ReadmissibleLine(std::string_view trimmed) {
    constexpr std::size_t kReadmittedFieldCount = 7;
    return SplitView(trimmed, ",").size() == kReadmittedFieldCount;
}

}  // namespace velotrap
