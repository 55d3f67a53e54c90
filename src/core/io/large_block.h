#pragma once

#include <cstddef>

namespace velotrap {

// A block of memory for bulk data (a whole database, thousands of lines). Large blocks come
// straight from the system and ask for huge pages: a million-line database then costs a few
// hundred page faults instead of tens of thousands.
class LargeBlock {
public:
    LargeBlock() = default;
    explicit LargeBlock(std::size_t size);
    ~LargeBlock();
    LargeBlock(LargeBlock&& other) noexcept;
    LargeBlock& operator=(LargeBlock&& other) noexcept;
    LargeBlock(const LargeBlock&) = delete;
    LargeBlock& operator=(const LargeBlock&) = delete;

    char* data() const { return data_; }
    std::size_t size() const { return size_; }

private:
    void Release() noexcept;

    char* data_ = nullptr;
    std::size_t size_ = 0;
};

// The size from which a block comes straight from the system, in whole huge pages: the system
// then places it on a huge-page boundary, and the block costs a page fault per 2 MiB instead of
// one per 4 KiB.
inline constexpr std::size_t kLargeBlockBytes = std::size_t{1} << 21;

// The capacity a growing list of `elementSize`-byte elements takes next to hold `needed`: a first
// 64 KiB, so that a short list stays small; then a whole large block at once and doubling from
// there. Growing 4 KiB page by page through the sizes in between would fault every page in and
// copy it at every doubling.
inline constexpr std::size_t GrownCapacity(std::size_t capacity, std::size_t needed,
                                           std::size_t elementSize) {
    constexpr std::size_t kFirstBytes = std::size_t{1} << 16;
    const std::size_t next = capacity == 0 ? kFirstBytes / elementSize
                             : capacity * elementSize < kLargeBlockBytes
                                 ? kLargeBlockBytes / elementSize
                                 : 2 * capacity;
    return next > needed ? next : needed;
}

// Makes room in a vector for `more` elements as GrownCapacity says.
template <typename Vector>
void MakeRoom(Vector& vector, std::size_t more) {
    if (vector.capacity() - vector.size() < more) {
        vector.reserve(GrownCapacity(vector.capacity(), vector.size() + more,
                                     sizeof(typename Vector::value_type)));
    }
}

// Memory for standard containers that grow large (the index of a million lines), taken as
// LargeBlock takes it.
void* AllocateLarge(std::size_t size);
void FreeLarge(void* memory, std::size_t size) noexcept;

template <typename T>
struct LargeAllocator {
    using value_type = T;
    LargeAllocator() = default;
    template <typename U>
    LargeAllocator(const LargeAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) { return static_cast<T*>(AllocateLarge(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { FreeLarge(p, n * sizeof(T)); }
    template <typename U>
    bool operator==(const LargeAllocator<U>&) const noexcept {
        return true;
    }
};

}  // namespace velotrap
