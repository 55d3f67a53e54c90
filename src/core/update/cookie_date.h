#pragma once

#include <chrono>
#include <optional>
#include <string_view>

namespace velotrap {

// Reads the date of a cookie's Expires attribute by the lenient algorithm of RFC 6265 (5.1.1):
// a time, a day of the month, a month name and a year in any order among other tokens. Nothing
// when one is missing or out of range, or the date does not exist or lies before 1601.
std::optional<std::chrono::sys_seconds> ParseCookieDate(std::string_view text);

}  // namespace velotrap
