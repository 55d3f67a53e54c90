#pragma once

#include <string>
#include <string_view>

#include "core/config/proxy_settings.h"
#include "core/update/http_url.h"

namespace velotrap {

// True when requests go through the proxy rather than straight to the URL's server.
bool UsesProxy(const ProxySettings& proxy);

// The bytes of a GET request for `url`, header fields in this order: Content-Type, Host,
// Accept, User-Agent, Proxy-Authorization (through a proxy with Basic authentication on, even
// for an empty user name and password), Cookie (when `cookies` is not empty). Through a proxy
// the request line carries the absolute URL.
std::string BuildGetRequest(const HttpUrl& url, const ProxySettings& proxy,
                            std::string_view cookies);

std::string Base64(std::string_view bytes);

}  // namespace velotrap
