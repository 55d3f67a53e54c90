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

FileContents ReadTextFile(const std::filesystem::path& path, std::size_t maxBytes) {
    const auto fail = [&path](const char* reason) {
        return Error("Cannot open file \"" + path.string() + "\". " + reason);
    };
    // Non-blocking, so that opening a FIFO returns at once instead of waiting for a writer.
    const UniqueFd file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat info {};
    if (file.Get() < 0 || ::fstat(file.Get(), &info) != 0) {
        throw fail(std::strerror(errno));
    }
    if (S_ISDIR(info.st_mode)) {
        throw fail(std::strerror(EISDIR));
    }
    if (!S_ISREG(info.st_mode)) {
        throw fail("Not a regular file");
    }
    // The size is a first guess only: the file may grow or shrink while it is read.
    const auto statSize = static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 0);
    const std::size_t limit = maxBytes < statSize ? maxBytes : statSize;
    FileContents contents;
    try {
        contents.block = LargeBlock(limit + 1);
        for (;;) {
            if (contents.size == contents.block.size()) {
                if (contents.size > maxBytes) {
                    throw fail(std::strerror(EFBIG));
                }
                const std::size_t grown =
                    contents.size <= maxBytes / 2 ? contents.size * 2 : maxBytes + 1;
                LargeBlock bigger(grown);
                std::memcpy(bigger.data(), contents.block.data(), contents.size);
                contents.block = std::move(bigger);
            }
            char* const end = contents.block.data() + contents.size;
            const ssize_t got = ::read(file.Get(), end, contents.block.size() - contents.size);
            if (got < 0) {
                if (errno == EINTR) {
                    continue;
                }
                throw fail(std::strerror(errno));
            }
            if (got == 0) {
                break;
            }
            // The text ends at its first NUL byte: nothing after it is needed.
            if (const void* nul = std::memchr(end, '\0', static_cast<std::size_t>(got))) {
                contents.size += static_cast<std::size_t>(static_cast<const char*>(nul) - end);
                return contents;
            }
            contents.size += static_cast<std::size_t>(got);
        }
    } catch (const std::bad_alloc&) {
        throw fail(std::strerror(ENOMEM));
    }
    return contents;
}

}  // namespace velotrap
