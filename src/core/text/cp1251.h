#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace velotrap {

// Texts of the database, the CSV files and the configuration are code page 1251 bytes; these
// convert at the edges where a text is shown to a person or typed by one.
std::string Cp1251ToUtf8(std::string_view text);

// A character without a code page 1251 byte, and each malformed sequence of UTF-8, becomes "?".
std::string Utf8ToCp1251(std::string_view text);

// As above, into `out`, which may be `text.data()` itself: the result is never longer than the
// text. Returns the number of bytes written.
std::size_t Utf8ToCp1251(std::string_view text, char* out);

}  // namespace velotrap
