#pragma once

#include <string>
#include <string_view>

namespace velotrap {

// Texts of the database, the CSV files and the configuration are code page 1251 bytes; these
// convert at the edges where a text is shown to a person or typed by one.
std::string Cp1251ToUtf8(std::string_view text);

// Characters without a code page 1251 byte, and malformed UTF-8, become "?".
std::string Utf8ToCp1251(std::string_view text);

}  // namespace velotrap
