#include "core/io/large_block.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <new>
#include <string>
#include <utility>

#include "core/error.h"
#include "core/io/unique_fd.h"

namespace velotrap {
namespace {

constexpr std::size_t kMapThreshold = std::size_t{1} << 21;

}  // namespace

void* AllocateLarge(std::size_t size) {
    if (size < kMapThreshold) {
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
    if (size < kMapThreshold) {
        ::operator delete(memory);
    } else {
        ::munmap(memory, size);
    }
}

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

FileContents ReadWholeFile(const std::filesystem::path& path) {
    const auto fail = [&path](int error) {
        return Error("Cannot open file \"" + path.string() + "\". " + std::strerror(error));
    };
    const UniqueFd file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat info {};
    if (file.Get() < 0 || ::fstat(file.Get(), &info) != 0) {
        throw fail(errno);
    }
    // The size is a first guess only: the file may grow or shrink while it is read.
    std::size_t capacity = static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 0) + 1;
    FileContents contents{LargeBlock(capacity), 0};
    for (;;) {
        if (contents.size == contents.block.size()) {
            LargeBlock bigger(contents.block.size() * 2);
            std::memcpy(bigger.data(), contents.block.data(), contents.size);
            contents.block = std::move(bigger);
        }
        const ssize_t got = ::read(file.Get(), contents.block.data() + contents.size,
                                   contents.block.size() - contents.size);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            throw fail(errno);
        }
        if (got == 0) {
            return contents;
        }
        contents.size += static_cast<std::size_t>(got);
    }
}

}  // namespace velotrap
