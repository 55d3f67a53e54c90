#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace velotrap {

// The ASCII form of a UTF-8 domain name: each label with letters beyond ASCII as "xn--" and its
// Punycode (RFC 3492). Nothing when the name is ASCII already or no valid UTF-8.
std::optional<std::string> AsciiDomain(std::string_view domain);

}  // namespace velotrap
