#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string_view>

#include "core/config/settings.h"

namespace velotrap {

// config.ini beside the program: its sections, keys and defaults.
inline constexpr std::string_view kConfigFileName = "config.ini";
inline constexpr std::string_view kCommonSection = "common";
inline constexpr std::string_view kUseProxyKey = "useproxy";
inline constexpr std::string_view kCheckUpdateKey = "checkupdate";
inline constexpr std::string_view kInternetSection = "internet";
inline constexpr std::string_view kProxyHostKey = "proxy";
inline constexpr std::string_view kProxyPortKey = "port";
inline constexpr std::string_view kProxyUserKey = "username";
inline constexpr std::string_view kProxyPasswordKey = "pass";
// Replaces the built-in address of the update list (a mirror, or a local server in tests).
inline constexpr std::string_view kUpdateUrlKey = "updateurl";
inline constexpr std::int32_t kDefaultProxyPort = 8080;

std::filesystem::path ConfigFilePath(const std::filesystem::path& configFolder);

// Reads config.ini in `configFolder`. Never fails: a missing file, section or key, or a value
// not of its form gives the default. A protected password is opened with the key in `keyFile`.
Settings ReadSettings(const std::filesystem::path& configFolder,
                      const std::filesystem::path& keyFile);

// Reads the settings of config.ini in a folder (ReadSettings, or a test's own), opening a
// protected password with the key in a key file.
using SettingsReader = std::function<Settings(const std::filesystem::path& configFolder,
                                              const std::filesystem::path& keyFile)>;

}  // namespace velotrap
