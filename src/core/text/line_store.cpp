#include "core/text/line_store.h"

#include <algorithm>

namespace velotrap {
namespace {

// Blocks grow from small, so a short list stays small, to large, so a long one needs few.
constexpr std::size_t kFirstBlockSize = std::size_t{1} << 16;
constexpr std::size_t kLargestBlockSize = std::size_t{1} << 23;

}  // namespace

char* LineStore::Reserve(std::size_t maxLength) {
    // Room for the line end, and two spare bytes that pieces written in fixed-size steps
    // may touch past the end of the line.
    const std::size_t needed = maxLength + 4;
    if (blocks_.empty() || blocks_.back().bytes.size() - blocks_.back().used < needed) {
        const std::size_t grown =
            blocks_.empty() ? kFirstBlockSize
                            : std::min(blocks_.back().bytes.size() * 4, kLargestBlockSize);
        blocks_.push_back(Block{LargeBlock(std::max(grown, needed)), 0});
    }
    Block& block = blocks_.back();
    return block.bytes.data() + block.used;
}

std::string_view LineStore::Commit(char* start, std::size_t length) {
    start[length] = '\r';
    start[length + 1] = '\n';
    Block& block = blocks_.back();
    lines_.emplace_back(start, length);
    block.used += length + 2;
    return lines_.back();
}

std::vector<std::string> LineStore::ToStrings() const {
    return {lines_.begin(), lines_.end()};
}

}  // namespace velotrap
