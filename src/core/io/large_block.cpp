/*
 * Hands one block of bulk memory from owner to owner. The size travels with the pointer, because
 * FreeLarge chooses by it between operator delete (below 2 MiB) and munmap, so the two must stay
 * paired.
 */
#include "core/io/large_block.h"

#include <utility>

namespace velotrap {

LargeBlock::LargeBlock(std::size_t size)
    : data_(static_cast<char*>(AllocateLarge(size))), size_(size) {}

LargeBlock::~LargeBlock() {
    Release();
}

LargeBlock::LargeBlock(LargeBlock&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)) {}

LargeBlock& LargeBlock::operator=(LargeBlock&& other) noexcept {
    if (this != &other) {
        Release();
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
    }
    return *this;
}

void LargeBlock::Release() noexcept {
    FreeLarge(data_, size_);
    data_ = nullptr;
}

}  // namespace velotrap
