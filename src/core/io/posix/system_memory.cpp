#include "core/io/large_block.h"

#include <sys/mman.h>

#include <new>

namespace velotrap {
void* AllocateLarge(std::size_t size) {
    if (size < kLargeBlockBytes) {
        return ::operator new(size);
    }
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
        ::munmap(memory, size);
    }
}

}  // namespace velotrap
