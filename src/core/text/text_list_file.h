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
    const char* Find(char c, const char*& cached) const;

    const char* next_;
    const char* end_;
    // The next CR and LF at or after next_ (end_ when there is none), found once for many lines.
    const char* nextCr_;
    const char* nextLf_;
};

// Creates or replaces the file and writes every line followed by CR LF, without byte-order mark.
// The file is written whole or not at all, as AtomicOutputFile writes it.
void SaveTextLines(const std::filesystem::path& path, const std::vector<std::string>& lines);

}  // namespace velotrap
