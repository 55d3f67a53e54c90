#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "core/update/version.h"

namespace velotrap {

// A program as the update list knows it: its name, its version and an address (of the update
// list for this program, of the new version's archive for the one the list offers).
struct ProgramInfo {
    std::string Name;
    VersionPair Version;
    std::string Url;
};

inline constexpr std::size_t kProgramNameMaxLength = 63;
inline constexpr std::size_t kProgramUrlMaxLength = 255;

// The name under which the update list offers this program.
inline constexpr std::string_view kProgramName = "Velotrap";

// Where the update list lives unless config.ini names another address.
inline constexpr std::string_view kDefaultUpdateListUrl = "http://update.velotrap.org/update.txt";

// The update list's address: `configuredUrl` when config.ini gives a non-empty one, the
// default otherwise; cut to the 255 characters that ProgramInfo.Url holds.
std::string UpdateListUrl(const std::optional<std::string>& configuredUrl);

// This program's own record: its name, `version`, and UpdateListUrl(`configuredUrl`).
ProgramInfo MakeLocalInfo(const VersionPair& version,
                          const std::optional<std::string>& configuredUrl);

}  // namespace velotrap
