#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace velotrap {

// An absolute http URL taken apart for a request.
struct HttpUrl {
    std::string host;  // lower-cased; an IPv6 address without its brackets
    std::uint16_t port = 80;
    std::string hostField;  // the host as written in the URL, ":port" added unless it is 80
    std::string path;       // starts with "/"; percent-encoded where the URL held 8-bit bytes
    std::string target;     // path, then "?" and the query when there is one; no fragment

    // The URL in the absolute form a proxy expects in the request line.
    std::string Absolute() const { return "http://" + hostField + target; }
};

// Reads "http://host[:port][/path][?query][#fragment]" (the scheme in any letter case). An
// empty text, another scheme, a relative address, user information, a host of other than
// letters, digits, "-", ".", "_" and "~" (or a bracketed IPv6 address), a port outside 1 to
// 65535, and any blank or control character raise Error.
HttpUrl ParseHttpUrl(std::string_view text);

}  // namespace velotrap
