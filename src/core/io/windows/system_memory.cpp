#include "core/io/large_block.h"

#include <windows.h>

#include <new>

namespace velotrap {

void* AllocateLarge(std::size_t size) {
    if (size < kLargeBlockBytes) {
        return ::operator new(size);
    }
    // Straight from the system: pages are committed as they are first touched.
    void* memory = ::VirtualAlloc(nullptr, size, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
    if (memory == nullptr) {
        throw std::bad_alloc();
    }
    return memory;
}

void FreeLarge(void* memory, std::size_t size) noexcept {
    if (memory == nullptr) {
        return;
    }
    if (size < kLargeBlockBytes) {
        ::operator delete(memory);
    } else {
        ::VirtualFree(memory, 0, MEM_RELEASE);
    }
}

}  // namespace velotrap
