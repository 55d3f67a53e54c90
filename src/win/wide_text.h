#pragma once

#include <string>
#include <string_view>

namespace velotrap::win {

// The one crossing between the program's UTF-8 texts and the system's UTF-16 ones.
std::wstring Widen(std::string_view utf8);
std::string Narrow(std::wstring_view wide);

// A code page 1251 text (database lines, the connection form) as the system shows it.
std::wstring WidenCp1251(std::string_view cp1251);
std::string NarrowToCp1251(std::wstring_view wide);

}  // namespace velotrap::win
