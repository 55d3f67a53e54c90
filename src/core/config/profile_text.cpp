/*
 * Finds and changes settings in the bytes of an INI profile without rebuilding the rest of it.
 * ParseProfile walks the bytes line by line, ClassifyLine marks where names and values lie, and
 * the section and setting lines become the entries that Find and Set search. Entries are offsets
 * into bytes_, so the two must change together: Set builds a new text, stores it and parses it
 * again. Comments, blank lines and lines of no known form get no entry but stay in the bytes.
 */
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

// Folds ASCII letters without asking the locale; other bytes, such as Cyrillic letters in code
// page 1251, have to match exactly.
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
    // Offsets, unlike views, stay right when the bytes move to another string object.
    std::size_t begin = 0;
    std::size_t contentEnd = 0;  // where the line end starts
    std::size_t end = 0;         // after the line end
    LineKind kind = LineKind::kOther;
    std::size_t nameBegin = 0;  // the section's name or the setting's key
    std::size_t nameEnd = 0;
    std::size_t valueBegin = 0;
    std::size_t valueEnd = 0;
};

// Fills in the name and value offsets of a line whose bounds are set. For "port = 81 " starting at
// offset 10, the name is [10, 14) and the value [17, 19), without the blanks around them. A line
// that is returned early keeps kOther and is dropped by ParseProfile.
ProfileLine ClassifyLine(std::string_view bytes, ProfileLine line) {
    std::size_t begin = line.begin;
    std::size_t end = line.contentEnd;
    TrimBlanks(bytes, begin, end);
    if (begin == end || bytes[begin] == ';') {
        return line;
    }
    const std::string_view content = bytes.substr(begin, end - begin);
    if (content.front() == '[') {
        // The first ']' ends the name, and what follows it is ignored. A line with '[' but no ']'
        // is no setting either, even if it holds '='.
        if (const auto close = content.find(']'); close != std::string_view::npos) {
            line.nameBegin = begin + 1;
            line.nameEnd = begin + close;
            TrimBlanks(bytes, line.nameBegin, line.nameEnd);
            line.kind = LineKind::kSection;
        }
        return line;
    }
    // The first '=' divides the line, so a value may contain more of them.
    const auto equals = content.find('=');
    if (equals == std::string_view::npos) {
        return line;
    }
    line.nameBegin = begin;
    line.nameEnd = begin + equals;
    TrimBlanks(bytes, line.nameBegin, line.nameEnd);
    line.kind = LineKind::kSetting;
    line.valueBegin = begin + equals + 1;
    line.valueEnd = end;
    TrimBlanks(bytes, line.valueBegin, line.valueEnd);
    return line;
}

// The section and setting lines of a profile, in order.
template <typename Lines>
void ParseProfile(std::string_view bytes, Lines& lines) {
    lines.clear();
    std::size_t position = 0;
    while (position < bytes.size()) {
        ProfileLine line;
        line.begin = position;
        const auto lineEnd = bytes.find_first_of("\r\n", position);
        position = lineEnd == std::string_view::npos ? bytes.size() : lineEnd;
        line.contentEnd = position;
        if (position < bytes.size()) {
            // CR LF has to count as one line end: Set inserts text at line.end, which would
            // otherwise fall between the two bytes. A CR or LF alone ends a line too.
            const bool crLf = bytes[position] == '\r' && position + 1 < bytes.size() &&
                              bytes[position + 1] == '\n';
            position += crLf ? 2 : 1;
        }
        line.end = position;
        line = ClassifyLine(bytes, line);
        if (line.kind != LineKind::kOther) {
            lines.push_back(line);
        }
    }
}

// The entries [first, last) of a section's body: after its header up to the next section.
struct SectionRange {
    std::size_t header = 0;
    std::size_t first = 0;
    std::size_t last = 0;
};

std::string_view NameOf(std::string_view bytes, const ProfileLine& line) {
    return bytes.substr(line.nameBegin, line.nameEnd - line.nameBegin);
}

// A template, so that it can take ProfileText's entries without naming their type. The first
// section of that name wins; a later one with the same name is not searched.
template <typename Lines>
std::optional<SectionRange> FindSection(std::string_view bytes, const Lines& lines,
                                        std::string_view section) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].kind == LineKind::kSection && NamesMatch(NameOf(bytes, lines[i]), section)) {
            std::size_t last = i + 1;
            // The body ends at the next section header or at the end of the profile; `last` is at
            // least i + 1, even for a section without settings.
            while (last < lines.size() && lines[last].kind != LineKind::kSection) {
                ++last;
            }
            return SectionRange{i, i + 1, last};
        }
    }
    return std::nullopt;
}

template <typename Lines>
std::optional<std::size_t> FindSetting(std::string_view bytes, const Lines& lines,
                                       const SectionRange& range, std::string_view key) {
    // The range holds no section header, so the kind of each entry needs no test. Of two equal
    // keys the first one counts.
    for (std::size_t i = range.first; i < range.last; ++i) {
        if (NamesMatch(NameOf(bytes, lines[i]), key)) {
            return i;
        }
    }
    return std::nullopt;
}

// The line end of the profile's first line, for the lines that are added.
std::string_view FirstLineEnd(std::string_view bytes) {
    const auto lineEnd = bytes.find_first_of("\r\n");
    // A text without a line end, such as an empty one, gets CR LF.
    if (lineEnd == std::string_view::npos) {
        return "\r\n";
    }
    const bool crLf =
        bytes[lineEnd] == '\r' && lineEnd + 1 < bytes.size() && bytes[lineEnd + 1] == '\n';
    return bytes.substr(lineEnd, crLf ? 2 : 1);
}

}  // namespace

// Derives from ProfileLine, which is local to this file, and converts from it so that ParseProfile
// can push its lines into the entries.
struct ProfileText::Entry : ProfileLine {
    Entry(const ProfileLine& line) : ProfileLine(line) {}
};

ProfileText::ProfileText(std::string bytes) : bytes_(std::move(bytes)) {
    ParseProfile(bytes_, entries_);
}

// The move operations and the destructor are defaulted here, below the full definition of Entry,
// because handling the entries needs it.
ProfileText::ProfileText(ProfileText&&) noexcept = default;
ProfileText& ProfileText::operator=(ProfileText&&) noexcept = default;
ProfileText::~ProfileText() = default;

std::optional<std::string> ProfileText::Find(std::string_view section, std::string_view key) const {
    const std::string_view profile = bytes_;
    const auto range = FindSection(profile, entries_, section);
    if (!range) {
        return std::nullopt;
    }
    const auto setting = FindSetting(profile, entries_, *range, key);
    if (!setting) {
        return std::nullopt;
    }
    const ProfileLine& line = entries_[*setting];
    std::size_t begin = line.valueBegin;
    std::size_t end = line.valueEnd;
    // The value stops at its first NUL and is trimmed again, since blanks may now stand at its
    // end: "81 ", a NUL and "x" read as "81".
    if (const auto nul = profile.substr(begin, end - begin).find('\0');
        nul != std::string_view::npos) {
        end = begin + nul;
        TrimBlanks(profile, begin, end);
    }
    // A longer value is cut to kMaxProfileValueLength bytes; the text itself keeps all of it.
    return std::string(profile.substr(begin, std::min(end - begin, kMaxProfileValueLength)));
}

void ProfileText::Set(std::string_view section, std::string_view key, std::string_view value) {
    // A line break would let a value start a setting or section of its own, and Find would cut the
    // value at a NUL. The length 3 is given because the NUL would otherwise end the literal. The
    // check comes before any change, so a refused value leaves the text as it was.
    if (value.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos) {
        throw Error("A setting of config.ini cannot hold a line break");
    }
    // Both views can point into bytes_, so the new text grows in `result` and replaces bytes_ at
    // the very end.
    const std::string_view profile = bytes_;
    const std::string_view lineEnd = FirstLineEnd(profile);
    std::string setting(key);
    setting += '=';
    setting += value;

    std::string result;
    const auto range = FindSection(profile, entries_, section);
    if (!range) {
        result = profile;
        // Without this line end, the new header would be joined to an unfinished last line.
        if (!profile.empty() && profile.back() != '\n' && profile.back() != '\r') {
            result += lineEnd;
        }
        result += '[';
        result += section;
        result += ']';
        result += lineEnd;
        result += setting;
        result += lineEnd;
    } else if (const auto existing = FindSetting(profile, entries_, *range, key)) {
        const ProfileLine& line = entries_[*existing];
        // Just the value's bytes are replaced: setting 8080 in "port = 81 " gives "port = 8080 ",
        // with the key's spelling and the blanks kept.
        result = profile.substr(0, line.valueBegin);
        result += value;
        result += profile.substr(line.valueEnd);
    } else {
        // After the section's last setting, or after its header when it has none.
        const ProfileLine& line = entries_[range->last - 1];
        // In a section without settings, last - 1 is the header's own entry, so the index is
        // always valid. Comments after the last setting have no entry and end up below the new
        // line.
        result = profile.substr(0, line.end);
        // Equal offsets mean that the line closes the profile without a line end, so one is added
        // first.
        if (line.end == line.contentEnd) {
            result += lineEnd;
        }
        result += setting;
        result += lineEnd;
        result += profile.substr(line.end);
    }
    bytes_ = std::move(result);
    // Every offset after the change may have shifted, so the entries are made anew before the next
    // Find or Set.
    ParseProfile(bytes_, entries_);
}

// Copies and parses the whole profile on each call; for several lookups, one ProfileText does that
// work once.
std::optional<std::string> FindProfileValue(std::string_view profile, std::string_view section,
                                            std::string_view key) {
    return ProfileText(std::string(profile)).Find(section, key);
}

// Works on a copy and returns the changed text; `profile` itself is not touched, and an error from
// Set passes through.
std::string SetProfileValue(std::string_view profile, std::string_view section,
                            std::string_view key, std::string_view value) {
    ProfileText text{std::string(profile)};
    text.Set(section, key, value);
    return text.Bytes();
}

}  // namespace velotrap
