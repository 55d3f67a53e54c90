#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "core/config/profile_text.h"

namespace velotrap {

// The part of a profile file that the reader looks at: settings are a few lines, and a huge file
// in their place must not cost the program its memory or minutes of time.
inline constexpr std::size_t kMaxProfileReadBytes = std::size_t{1} << 20;

// Reads settings from an INI profile file (profile_text.h gives the rules). The file is read and
// parsed once, when the reader is made, up to its first kMaxProfileReadBytes bytes; reading never
// fails: a missing or unreadable file reads as an empty one, so every setting gives its fallback.
class ProfileReader {
public:
    explicit ProfileReader(const std::filesystem::path& file);

    // The value, or `fallback` when the section or the key is missing.
    std::string ReadString(std::string_view section, std::string_view key,
                           std::string_view fallback) const;
    // The value read as an integer text, or `fallback` when it is missing or no integer text.
    std::int32_t ReadInteger(std::string_view section, std::string_view key,
                             std::int32_t fallback) const;
    // On when the value is an integer other than 0, off when it is 0, else `fallback`.
    bool ReadFlag(std::string_view section, std::string_view key, bool fallback) const;

private:
    ProfileText text_;
};

// Changes settings of the profile file in memory through `edit` (ProfileText::Set keeps every
// other byte), then replaces the file once, atomically. When `edit` raises Error part-way, the
// settings it set before are written all the same and its error propagates afterwards. A file
// that cannot be read or written raises Error "Unable to write to <file>" and stays as it was.
void EditProfileFile(const std::filesystem::path& file,
                     const std::function<void(ProfileText&)>& edit);

}  // namespace velotrap
