#include "core/database/line_rules.h"

#include <algorithm>

#include "core/text/strings.h"

namespace velotrap {

bool SplitDatabaseLine(std::string_view line, std::string_view& record, std::string_view& comment) {
    constexpr auto npos = std::string_view::npos;
    // One scan for what the rules look at: the first "\\", the first blank, the first "//".
    std::size_t backslashes = npos;
    std::size_t blank = npos;
    std::size_t slashes = npos;
    const char* const p = line.data();
    const std::size_t size = line.size();
    for (std::size_t i = 0; i < size; ++i) {
        const char c = p[i];
        if (c == '\\') {
            if (backslashes == npos && i + 1 < size && p[i + 1] == '\\') {
                backslashes = i;
                if (slashes != npos) {
                    break;
                }
            }
        } else if (c == '/') {
            if (slashes == npos && i + 1 < size && p[i + 1] == '/') {
                slashes = i;
                if (backslashes != npos) {
                    break;
                }
            }
        } else if (c == ' ' && blank == npos) {
            blank = i;
        }
    }
    if (backslashes != npos) {
        // The line holds "<head>\//\<tail>" once normalised.
        if (slashes != npos && slashes < backslashes) {
            record = line.substr(0, slashes);
            const std::size_t start = slashes + 2;
            const std::size_t next = line.find("//", start);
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
    const std::size_t next = line.find("//", start);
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

bool ReadmissibleLine(std::string_view trimmed) {
    constexpr std::size_t kReadmittedFieldCount = 7;
    return SplitView(trimmed, ",").size() == kReadmittedFieldCount;
}

}  // namespace velotrap
