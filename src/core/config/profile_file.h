#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace velotrap {

// Reads settings from an INI profile file (profile_text.h gives the rules). The file is read
// once, when the reader is made; reading never fails: a missing or unreadable file reads as an
// empty one, so every setting gives its fallback.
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
    std::string bytes_;
};

// Sets one setting of the profile file, keeping every other byte of it (SetProfileValue), and
// replaces the file atomically. A file that cannot be read or written raises
// Error "Unable to write to <file>".
void WriteProfileString(const std::filesystem::path& file, std::string_view section,
                        std::string_view key, std::string_view value);

}  // namespace velotrap
