#pragma once

#include <cstddef>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>

namespace velotrap {

// The content of a regular file, its first `maxBytes` bytes when it is longer, or nothing when it
// cannot be opened or read (missing, a folder or other special file, no permission, a read error
// part-way).
std::optional<std::string> TryReadFileBytes(
    const std::filesystem::path& path,
    std::size_t maxBytes = std::numeric_limits<std::size_t>::max());

}  // namespace velotrap
