#pragma once

#include <optional>
#include <string>

#include "core/config/proxy_settings.h"

namespace velotrap {

// The program's settings as config.ini gives them.
struct Settings {
    // Reach the internet through the proxy below.
    bool useProxy = false;
    // Look for a newer version when the program starts.
    bool checkAtStartup = true;
    // All empty with port 0 while the proxy is off, whatever the file holds.
    ProxySettings proxy;
    // The update list's address when the file names one (not empty).
    std::optional<std::string> updateUrl;
};

}  // namespace velotrap
