#pragma once

#include <cstddef>
#include <string_view>

namespace velotrap {

// The number of lines the reading rule cuts `text` into, as TextLineCursor gives them: a line
// ends at CR LF, LF or CR, a last line without an end counts, the text ends at its first NUL.
// Counted in one pass over the bytes, without cutting a line: the progress bar's upper end.
std::size_t CountLines(std::string_view text);

}  // namespace velotrap
