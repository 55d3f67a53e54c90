#include "core/database/line_arena.h"

#include <cstring>
#include <limits>
#include <new>

namespace velotrap {
void LineArena::push_back(std::string_view line) {
    constexpr std::size_t kMostBytes = std::numeric_limits<std::uint32_t>::max();
    // The stored bytes never pass the limit, so this subtraction cannot wrap, as a sum could where
    // size_t has 32 bits.
    if (line.size() > kMostBytes - bytes_.size()) {
        throw std::bad_alloc();
    }
    // Room is made in both vectors before either grows, so a failure here leaves bytes and offsets
    // in step.
    MakeRoom(bytes_, line.size());
    MakeRoom(ends_, 1);
    bytes_.insert(bytes_.end(), line.begin(), line.end());
    ends_.push_back(static_cast<std::uint32_t>(bytes_.size()));
}

void LineArena::Erase(const std::vector<std::size_t>& positions) {
    auto next = positions.begin();
    std::size_t start = 0;  // where line i begins as it was
    std::size_t kept = 0;   // lines kept so far, and the bytes they take
    std::size_t keptBytes = 0;
    for (std::size_t i = 0; i < ends_.size(); ++i) {
        const std::size_t end = ends_[i];
        if (next != positions.end() && *next == i) {
            ++next;
        } else {
            if (keptBytes != start) {
                std::memmove(bytes_.data() + keptBytes, bytes_.data() + start, end - start);
            }
            keptBytes += end - start;
            ends_[kept++] = static_cast<std::uint32_t>(keptBytes);
        }
        start = end;
    }
    bytes_.resize(keptBytes);
    ends_.resize(kept);
}

}  // namespace velotrap
