#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velotrap {

// The text of an INI profile such as config.ini, read and changed by the rules of the Windows
// profile functions:
// - a line "[name]" starts a section; a line "key=value" (split at the first "=") is a setting of
//   the section above it; settings before the first section belong to none;
// - blanks and tabs around section names, keys and values are not part of them, and names match
//   without regard to the case of the letters A to Z;
// - every other line (blank lines, comments starting with ";", lines without "=") is kept and
//   never matches;
// - only the first section of a name counts, and within it the first setting of a key;
// - lines end at CR LF, LF or CR.

// A value read ends at its first NUL byte and keeps at most this many characters.
inline constexpr std::size_t kMaxProfileValueLength = 2047;

// A profile's text with its sections and settings found once, for many look-ups and changes.
class ProfileText {
public:
    explicit ProfileText(std::string bytes);
    ProfileText(ProfileText&&) noexcept;
    ProfileText& operator=(ProfileText&&) noexcept;
    ~ProfileText();

    // The value of `key` in `section`, or nothing when the section or the key is missing.
    std::optional<std::string> Find(std::string_view section, std::string_view key) const;

    // Sets `key` in `section` to `value`: the value of the key's line is replaced in place, or
    // the key is added after the last setting of its section, or the section and the key are
    // added at the end. Every other byte stays; new lines end like the file's first line (CR LF
    // in an empty file). A value holding a line break or a NUL byte, which would change the
    // file's lines, raises Error and changes nothing.
    void Set(std::string_view section, std::string_view key, std::string_view value);

    const std::string& Bytes() const { return bytes_; }

private:
    struct Entry;

    std::string bytes_;
    // The section and setting lines in file order; other lines are never looked at.
    std::vector<Entry> entries_;
};

// ProfileText(profile).Find(section, key).
std::optional<std::string> FindProfileValue(std::string_view profile, std::string_view section,
                                            std::string_view key);

// The profile's bytes after ProfileText::Set(section, key, value).
std::string SetProfileValue(std::string_view profile, std::string_view section,
                            std::string_view key, std::string_view value);

}  // namespace velotrap
