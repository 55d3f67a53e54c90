#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include "core/update/version.h"

namespace velotrap {

// The file version of an executable: the fixed file version of its version record when the
// file is a PE image that holds one; otherwise (our own ELF program, or an image without a
// record) the version this program was built as. Never fails.
VersionPair GetOwnVersion(const std::filesystem::path& program);

// The fixed file version (dwFileVersionMS, dwFileVersionLS) of a version record's bytes;
// nothing when the record holds no fixed file information.
std::optional<VersionPair> FixedFileVersion(std::string_view record);

}  // namespace velotrap
