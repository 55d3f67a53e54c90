#pragma once

#include <cstdint>
#include <string>

namespace velotrap {

// How the HTTP client reaches the internet. Requests go through the proxy only when `host`
// is not empty; otherwise they go straight to the server of the URL.
struct ProxySettings {
    bool basicAuthentication = false;
    std::string host;
    std::int32_t port = 0;
    std::string userName;
    std::string password;
};

}  // namespace velotrap
