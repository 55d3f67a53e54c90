#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace velotrap {

// The one way between the program's texts and paths. Outside the code page 1251 data every text
// is UTF-8; a path's native form is bytes on Linux but UTF-16 on Windows, where the standard
// library's own conversions of a std::string read the system's ANSI code page or Latin-1 and
// lose every other letter. On Linux both helpers keep the bytes as they are.
std::filesystem::path Utf8ToPath(std::string_view text);
std::string PathToUtf8(const std::filesystem::path& path);

// The characters that end a folder's name in a path's text: "/" on Linux, "/" and "\" on
// Windows.
std::string_view FolderSeparators();

}  // namespace velotrap
