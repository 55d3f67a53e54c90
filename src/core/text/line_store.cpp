#include "core/text/line_store.h"

#include <algorithm>
#include <cstring>

namespace velotrap {
namespace {

constexpr std::size_t kBlockSize = std::size_t{1} << 20;

}  // namespace

char* CopyPiece(char* out, std::string_view piece) {
    if (!piece.empty()) {
        std::memcpy(out, piece.data(), piece.size());
    }
    return out + piece.size();
}

char* LineStore::Reserve(std::size_t maxLength) {
    // Room for the line end, and two spare bytes that pieces written in fixed-size steps
    // may touch past the end of the line.
    const std::size_t needed = maxLength + 4;
    if (blocks_.empty() || blocks_.back().capacity - blocks_.back().used < needed) {
        Block block;
        block.capacity = std::max(kBlockSize, needed);
        block.bytes = std::make_unique_for_overwrite<char[]>(block.capacity);
        blocks_.push_back(std::move(block));
    }
    Block& block = blocks_.back();
    return block.bytes.get() + block.used;
}

void LineStore::Commit(char* start, std::size_t length) {
    start[length] = '\r';
    start[length + 1] = '\n';
    Block& block = blocks_.back();
    lines_.emplace_back(start, length);
    block.used += length + 2;
}

std::vector<std::string> LineStore::ToStrings() const {
    return {lines_.begin(), lines_.end()};
}

}  // namespace velotrap
