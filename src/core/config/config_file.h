#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/update/proxy_settings.h"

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

std::filesystem::path ConfigFilePath(const std::filesystem::path& programFolder);

// What the program takes from config.ini.
struct Configuration {
    bool useProxy = false;
    bool checkUpdate = true;
    // All empty with port 0 while the proxy is off, whatever the file holds.
    ProxySettings proxy;
    // The update list's address when the file names one (not empty).
    std::optional<std::string> updateUrl;
};

// Reads config.ini in `programFolder`. Never fails: a missing file, section or key, or a value
// not of its form gives the default. A protected password is opened with the key in `keyFile`.
Configuration ReadConfiguration(const std::filesystem::path& programFolder,
                                const std::filesystem::path& keyFile);

}  // namespace velotrap
