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

// The size from which a block comes straight from the system, with huge pages: a container that
// may grow large does best to start there, since every 4 KiB page it touches below costs a
// page fault, and every doubling copies into fresh pages.
inline constexpr std::size_t kLargeBlockBytes = std::size_t{1} << 21;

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
