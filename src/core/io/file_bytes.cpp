#include "core/io/file_bytes.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>

#include "core/error.h"
#include "core/io/file_reader.h"

namespace velotrap {
namespace {

// The most ReadTextFile reads at once.
constexpr std::size_t kReadPiece = std::size_t{4} << 20;

}  // namespace

std::optional<std::string> TryReadFileBytes(const std::filesystem::path& path,
                                            std::size_t maxBytes) {
    try {
        FileReader file(path);
        std::string bytes;
        char buffer[1 << 14];
        while (bytes.size() < maxBytes) {
            const std::size_t got =
                file.Read(buffer, std::min(sizeof buffer, maxBytes - bytes.size()));
            if (got == 0) {
                break;
            }
            bytes.append(buffer, got);
        }
        return bytes;
    } catch (const Error&) {
        // Missing, no regular file, no permission, a read error part-way: nothing to read.
        return std::nullopt;
    }
}

FileContents ReadTextFile(const std::filesystem::path& path, std::size_t maxBytes) {
    FileReader file(path);
    // Refused by its size before a byte is read: a file of gigabytes, sparse or not, costs
    // neither the memory nor the time of reading it.
    if (file.SizeHint() > maxBytes) {
        file.Fail(EFBIG);
    }
    FileContents contents;
    try {
        // One byte more than the size, to see a file that has grown since.
        contents.block = LargeBlock(file.SizeHint() + 1);
        for (;;) {
            if (contents.size == contents.block.size()) {
                if (contents.size > maxBytes) {
                    file.Fail(EFBIG);
                }
                const std::size_t grown =
                    contents.size <= maxBytes / 2 ? contents.size * 2 : maxBytes + 1;
                LargeBlock bigger(grown);
                std::memcpy(bigger.data(), contents.block.data(), contents.size);
                contents.block = std::move(bigger);
            }
            // Read a piece at a time, so that a text that ends at a NUL early in a large file
            // touches no more memory than the piece it ends in.
            char* const end = contents.block.data() + contents.size;
            const std::size_t got =
                file.Read(end, std::min(kReadPiece, contents.block.size() - contents.size));
            if (got == 0) {
                break;
            }
            // The text ends at its first NUL byte: nothing after it is needed.
            if (const void* nul = std::memchr(end, '\0', got)) {
                contents.size += static_cast<std::size_t>(static_cast<const char*>(nul) - end);
                return contents;
            }
            contents.size += got;
        }
    } catch (const std::bad_alloc&) {
        file.Fail(ENOMEM);
    }
    return contents;
}

}  // namespace velotrap
