#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/io/large_block.h"

namespace velotrap {

// A list of text lines kept in one arena of bytes with one end offset per line: a line costs its
// bytes and four more, not an object of its own. Ten million short rejected lines then take a
// fraction of what a string each would.
class LineArena {
public:
    std::size_t size() const { return ends_.size(); }
    bool empty() const { return ends_.empty(); }
    std::string_view operator[](std::size_t i) const {
        const std::size_t start = i == 0 ? 0 : ends_[i - 1];
        return {bytes_.data() + start, ends_[i] - start};
    }
    // Raises std::bad_alloc when memory runs out, or when the lines would pass the 4 GiB an
    // offset reaches (twice the largest database that loads).
    void push_back(std::string_view line);
    void clear() {
        bytes_.clear();
        ends_.clear();
    }
    // Removes the lines at `positions` (ascending, each at most once, all below size()); the
    // others keep their order. Done in place, without memory beyond what the lines take.
    void Erase(const std::vector<std::size_t>& positions);

private:
    std::vector<char, LargeAllocator<char>> bytes_;
    std::vector<std::uint32_t, LargeAllocator<std::uint32_t>> ends_;
};

}  // namespace velotrap
