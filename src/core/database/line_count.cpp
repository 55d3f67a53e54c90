#include "core/database/line_count.h"

namespace velotrap {
namespace {

// 1 where the byte at `at` ends a line that goes on after it: an LF, or a CR whose next byte
// is no LF (a CR followed by LF ends its line at the LF).
inline unsigned char EndsLine(const unsigned char* at) {
    return static_cast<unsigned char>((at[0] == '\n') | ((at[0] == '\r') & (at[1] != '\n')));
}

}  // namespace

std::size_t CountLines(std::string_view text) {
    text = text.substr(0, text.find('\0'));
    if (text.empty()) {
        return 0;
    }
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t last = text.size() - 1;
    std::size_t ends = 0;
    std::size_t i = 0;
    // Blocks of a fixed length, each summed in a byte, so the compiler turns the inner loop
    // into vector instructions: a 50 MB database is counted in a few milliseconds.
    constexpr std::size_t kBlock = 128;
    for (; i + kBlock <= last; i += kBlock) {
        unsigned char block = 0;
        for (std::size_t j = 0; j < kBlock; ++j) {
            block = static_cast<unsigned char>(block + EndsLine(bytes + i + j));
        }
        ends += block;
    }
    for (; i < last; ++i) {
        ends += EndsLine(bytes + i);
    }
    // The last byte ends the last line or belongs to a last line without an end: one line more.
    return ends + 1;
}

}  // namespace velotrap
