#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace velotrap {

// Cuts bytes into lines at CR LF, LF alone or CR alone. The text ends at the first NUL byte;
// a last line without a line end is a line; a final line end adds no empty line after it.
class TextLineCursor {
public:
    explicit TextLineCursor(std::string_view bytes);
    // The next line, or false when there is none left.
    bool Next(std::string_view& line);

private:
    const char* next_;
    const char* end_;
};

// Creates or replaces the file and writes every line followed by CR LF, without byte-order mark.
// The file is written whole or not at all, as AtomicOutputFile writes it.
void SaveTextLines(const std::filesystem::path& path, const std::vector<std::string>& lines);

}  // namespace velotrap
