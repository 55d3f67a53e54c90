#include "core/io/large_block.h"

#include <sys/mman.h>

#include <cstdint>
#include <new>

namespace velotrap {
namespace {

// A mapping in whole huge pages: the system aligns only those to a huge-page boundary, and a
// block that is not aligned gets huge pages for none or few of its 2 MiB.
std::size_t MappedSize(std::size_t size) {
    return (size + kLargeBlockBytes - 1) / kLargeBlockBytes * kLargeBlockBytes;
}

}  // namespace

void* AllocateLarge(std::size_t size) {
    if (size < kLargeBlockBytes) {
        return ::operator new(size);
    }
    if (size > SIZE_MAX - kLargeBlockBytes) {
        throw std::bad_alloc();
    }
    size = MappedSize(size);
    void* memory =
        ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED) {
        throw std::bad_alloc();
    }
#ifdef MADV_HUGEPAGE
    ::madvise(memory, size, MADV_HUGEPAGE);
#endif
    return memory;
}

void FreeLarge(void* memory, std::size_t size) noexcept {
    if (memory == nullptr) {
        return;
    }
    if (size < kLargeBlockBytes) {
        ::operator delete(memory);
    } else {
        ::munmap(memory, MappedSize(size));
    }
}

}  // namespace velotrap
