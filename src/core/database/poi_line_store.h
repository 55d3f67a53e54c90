#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/io/large_block.h"

namespace velotrap {

// The POI lines of one category in the order they were filed, back to back in large blocks
// with one 4-byte end per line. A line is written in place and never moves, and a million lines
// cost their bytes and 4 MB: the window's load touches little memory beyond the lines.
class PoiLineStore {
public:
    std::size_t size() const { return ends_.size(); }
    bool empty() const { return ends_.empty(); }
    std::string_view operator[](std::size_t i) const;

    // Appends the line that `write(start)` writes and whose end it returns: at most
    // `maxLength` bytes, and up to three more that the next line overwrites. Raises
    // std::bad_alloc when memory runs out.
    template <typename Write>
    std::string_view AppendWritten(std::size_t maxLength, Write write) {
        char* const start = Reserve(maxLength);
        char* const end = write(start);
        return Commit(start, static_cast<std::size_t>(end - start));
    }

private:
    char* Reserve(std::size_t maxLength);
    std::string_view Commit(char* start, std::size_t length);

    struct Block {
        LargeBlock bytes;
        std::size_t used = 0;
        std::size_t firstLine = 0;  // the first line written into it
    };
    std::vector<Block> blocks_;
    // Where each line ends in its block; it begins where the line before it ends, or at its
    // block's start.
    std::vector<std::uint32_t, LargeAllocator<std::uint32_t>> ends_;
};

}  // namespace velotrap
