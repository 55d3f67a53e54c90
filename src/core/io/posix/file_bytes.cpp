/*
 * Reads regular files through raw descriptors: one function gathers bytes in a string, the other
 * fills a LargeBlock and stops at a NUL. Both open first and then check the type with fstat on the
 * descriptor, so the file checked is the file read. On failure the first returns nothing, while
 * the second raises Error with the reason.
 */
#include "core/io/file_bytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>

#include "core/error.h"
#include "core/io/path_text.h"
#include "core/io/posix/unique_fd.h"

namespace velotrap {

std::optional<std::string> TryReadFileBytes(const std::filesystem::path& path,
                                            std::size_t maxBytes) {
    // Non-blocking, so that a FIFO in the file's place cannot stall the program.
    const UniqueFd file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat status {};
    if (!file || ::fstat(file.Get(), &status) != 0 || !S_ISREG(status.st_mode)) {
        return std::nullopt;
    }
    std::string bytes;
    char buffer[1 << 14];
    // A limit of 0 skips the loop and gives an empty string, which is not the same as nullopt.
    while (bytes.size() < maxBytes) {
        const std::size_t wanted = std::min(sizeof buffer, maxBytes - bytes.size());
        const ssize_t got = ::read(file.Get(), buffer, wanted);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            // The bytes read so far are dropped, so that a caller cannot take a broken read for a
            // short file.
            return std::nullopt;
        }
        if (got == 0) {
            return bytes;
        }
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
    return bytes;
}

FileContents ReadTextFile(const std::filesystem::path& path, std::size_t maxBytes) {
    const auto fail = [&path](const char* reason) {
        return Error("Cannot open file \"" + PathToUtf8(path) + "\". " + reason);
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
    // The first block holds one byte more than this. A file of 100 bytes gets 101, so after its
    // 100 bytes there is still room for the read that returns 0, and the block need not grow just
    // to find the end.
    const std::size_t limit = maxBytes < statSize ? maxBytes : statSize;
    FileContents contents;
    try {
        contents.block = LargeBlock(limit + 1);
        for (;;) {
            if (contents.size == contents.block.size()) {
                // The block never exceeds maxBytes + 1, so one filled past the limit proves that
                // the text is too long. With maxBytes 1000 and a reported size of 300, a growing
                // file gets blocks of 301, 602 and then 1001 bytes, and fails once 1001 are read
                // without a NUL.
                if (contents.size > maxBytes) {
                    throw fail(std::strerror(EFBIG));
                }
                // Comparing with half the limit keeps the doubling from passing it or overflowing.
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
                // The NUL itself is not counted: a first read of the four bytes a, b, NUL, c gives
                // a size of 2.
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
