#include "core/database/poi_line_store.h"

#include <algorithm>
#include <limits>
#include <new>

namespace velotrap {
namespace {

// Blocks grow from small, so a short list stays small, to large, so a long one needs few; the
// second is a whole large block already (see GrownCapacity).
constexpr std::size_t kFirstBlockSize = std::size_t{1} << 16;
constexpr std::size_t kLargestBlockSize = std::size_t{1} << 23;
// The bytes a line's writer may touch past the line's end.
constexpr std::size_t kSpareBytes = 3;

}  // namespace

std::string_view PoiLineStore::operator[](std::size_t i) const {
    const auto block =
        std::upper_bound(blocks_.begin(), blocks_.end(), i,
                         [](std::size_t line, const Block& b) { return line < b.firstLine; }) -
        1;
    const std::size_t start = i == block->firstLine ? 0 : ends_[i - 1];
    return {block->bytes.data() + start, ends_[i] - start};
}

char* PoiLineStore::Reserve(std::size_t maxLength) {
    // An offset in a block is 32 bits wide: no line of a database that loads comes near it.
    if (maxLength > std::numeric_limits<std::uint32_t>::max() - kSpareBytes) {
        throw std::bad_alloc();
    }
    const std::size_t needed = maxLength + kSpareBytes;
    if (blocks_.empty() || blocks_.back().bytes.size() - blocks_.back().used < needed) {
        const std::size_t grown = blocks_.empty() ? kFirstBlockSize
                                                  : std::clamp(blocks_.back().bytes.size() * 4,
                                                               kLargeBlockBytes, kLargestBlockSize);
        blocks_.push_back(Block{LargeBlock(std::max(grown, needed)), 0, ends_.size()});
    }
    Block& block = blocks_.back();
    return block.bytes.data() + block.used;
}

std::string_view PoiLineStore::Commit(char* start, std::size_t length) {
    Block& block = blocks_.back();
    block.used += length;
    ends_.push_back(static_cast<std::uint32_t>(block.used));
    return {start, length};
}

}  // namespace velotrap
