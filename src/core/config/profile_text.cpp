#include "core/config/profile_text.h"

#include <algorithm>
#include <vector>

#include "core/error.h"

namespace velotrap {
namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\v' || c == '\f';
}

// The offsets [begin, end) of `bytes` without the blanks at both ends.
void TrimBlanks(std::string_view bytes, std::size_t& begin, std::size_t& end) {
    while (begin < end && IsBlank(bytes[begin])) {
        ++begin;
    }
    while (end > begin && IsBlank(bytes[end - 1])) {
        --end;
    }
}

char LowerAsciiChar(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool NamesMatch(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (LowerAsciiChar(a[i]) != LowerAsciiChar(b[i])) {
            return false;
        }
    }
    return true;
}

enum class LineKind { kOther, kSection, kSetting };

// One line of the profile as offsets into its bytes.
struct ProfileLine {
    std::size_t begin = 0;
    std::size_t contentEnd = 0;  // where the line end starts
    std::size_t end = 0;         // after the line end
    LineKind kind = LineKind::kOther;
    std::string_view name;  // the section's name or the setting's key
    std::size_t valueBegin = 0;
    std::size_t valueEnd = 0;
};

ProfileLine ClassifyLine(std::string_view bytes, ProfileLine line) {
    std::size_t begin = line.begin;
    std::size_t end = line.contentEnd;
    TrimBlanks(bytes, begin, end);
    if (begin == end || bytes[begin] == ';') {
        return line;
    }
    const std::string_view content = bytes.substr(begin, end - begin);
    if (content.front() == '[') {
        if (const auto close = content.find(']'); close != std::string_view::npos) {
            std::size_t nameBegin = begin + 1;
            std::size_t nameEnd = begin + close;
            TrimBlanks(bytes, nameBegin, nameEnd);
            line.kind = LineKind::kSection;
            line.name = bytes.substr(nameBegin, nameEnd - nameBegin);
        }
        return line;
    }
    const auto equals = content.find('=');
    if (equals == std::string_view::npos) {
        return line;
    }
    std::size_t keyBegin = begin;
    std::size_t keyEnd = begin + equals;
    TrimBlanks(bytes, keyBegin, keyEnd);
    line.kind = LineKind::kSetting;
    line.name = bytes.substr(keyBegin, keyEnd - keyBegin);
    line.valueBegin = begin + equals + 1;
    line.valueEnd = end;
    TrimBlanks(bytes, line.valueBegin, line.valueEnd);
    return line;
}

std::vector<ProfileLine> ParseProfile(std::string_view bytes) {
    std::vector<ProfileLine> lines;
    std::size_t position = 0;
    while (position < bytes.size()) {
        ProfileLine line;
        line.begin = position;
        while (position < bytes.size() && bytes[position] != '\n' && bytes[position] != '\r') {
            ++position;
        }
        line.contentEnd = position;
        if (position < bytes.size()) {
            const bool crLf = bytes[position] == '\r' && position + 1 < bytes.size() &&
                              bytes[position + 1] == '\n';
            position += crLf ? 2 : 1;
        }
        line.end = position;
        lines.push_back(ClassifyLine(bytes, line));
    }
    return lines;
}

// The lines [first, last) of a section's body: after its header up to the next section.
struct SectionRange {
    std::size_t header = 0;
    std::size_t first = 0;
    std::size_t last = 0;
};

std::optional<SectionRange> FindSection(const std::vector<ProfileLine>& lines,
                                        std::string_view section) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].kind == LineKind::kSection && NamesMatch(lines[i].name, section)) {
            std::size_t last = i + 1;
            while (last < lines.size() && lines[last].kind != LineKind::kSection) {
                ++last;
            }
            return SectionRange{i, i + 1, last};
        }
    }
    return std::nullopt;
}

std::optional<std::size_t> FindSetting(const std::vector<ProfileLine>& lines,
                                       const SectionRange& range, std::string_view key) {
    for (std::size_t i = range.first; i < range.last; ++i) {
        if (lines[i].kind == LineKind::kSetting && NamesMatch(lines[i].name, key)) {
            return i;
        }
    }
    return std::nullopt;
}

std::string_view LineEndOf(std::string_view bytes, const std::vector<ProfileLine>& lines) {
    for (const auto& line : lines) {
        if (line.end > line.contentEnd) {
            return bytes.substr(line.contentEnd, line.end - line.contentEnd);
        }
    }
    return "\r\n";
}

}  // namespace

std::optional<std::string> FindProfileValue(std::string_view profile, std::string_view section,
                                            std::string_view key) {
    const auto lines = ParseProfile(profile);
    const auto range = FindSection(lines, section);
    if (!range) {
        return std::nullopt;
    }
    const auto setting = FindSetting(lines, *range, key);
    if (!setting) {
        return std::nullopt;
    }
    const ProfileLine& line = lines[*setting];
    std::size_t begin = line.valueBegin;
    std::size_t end = line.valueEnd;
    if (const auto nul = profile.substr(begin, end - begin).find('\0');
        nul != std::string_view::npos) {
        end = begin + nul;
        TrimBlanks(profile, begin, end);
    }
    return std::string(profile.substr(begin, std::min(end - begin, kMaxProfileValueLength)));
}

std::string SetProfileValue(std::string_view profile, std::string_view section,
                            std::string_view key, std::string_view value) {
    if (value.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos) {
        throw Error("A setting of config.ini cannot hold a line break");
    }
    const auto lines = ParseProfile(profile);
    const std::string_view lineEnd = LineEndOf(profile, lines);
    std::string setting(key);
    setting += '=';
    setting += value;

    std::string result;
    const auto range = FindSection(lines, section);
    if (!range) {
        result = profile;
        if (!lines.empty() && lines.back().end == lines.back().contentEnd) {
            result += lineEnd;
        }
        result += '[';
        result += section;
        result += ']';
        result += lineEnd;
        result += setting;
        result += lineEnd;
        return result;
    }
    if (const auto existing = FindSetting(lines, *range, key)) {
        const ProfileLine& line = lines[*existing];
        result = profile.substr(0, line.valueBegin);
        result += value;
        result += profile.substr(line.valueEnd);
        return result;
    }
    std::size_t after = range->header;
    for (std::size_t i = range->first; i < range->last; ++i) {
        if (lines[i].kind == LineKind::kSetting) {
            after = i;
        }
    }
    const ProfileLine& line = lines[after];
    result = profile.substr(0, line.end);
    if (line.end == line.contentEnd) {
        result += lineEnd;
    }
    result += setting;
    result += lineEnd;
    result += profile.substr(line.end);
    return result;
}

}  // namespace velotrap
