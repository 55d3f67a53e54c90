#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace velotrap {

// The whole content of a regular file, or nothing when it cannot be opened or read (missing,
// a folder or other special file, no permission, a read error part-way).
std::optional<std::string> TryReadFileBytes(const std::filesystem::path& path);

}  // namespace velotrap
