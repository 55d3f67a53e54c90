#pragma once

#include <cstddef>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>

#include "core/io/large_block.h"

namespace velotrap {

// The content of a regular file, its first `maxBytes` bytes when it is longer, or nothing when it
// cannot be opened or read (missing, a folder or other special file, no permission, a read error
// part-way).
std::optional<std::string> TryReadFileBytes(
    const std::filesystem::path& path,
    std::size_t maxBytes = std::numeric_limits<std::size_t>::max());

// A file's bytes.
struct FileContents {
    LargeBlock block;
    std::size_t size = 0;
};

// The bytes of a text file up to its first NUL byte (text ends there), at most `maxBytes` of
// them; reading stops at the NUL. Only a regular file is read: a FIFO, a device or a socket
// could stall the program or never end. Raises Error "Cannot open file "<path>". <reason>" when
// the file cannot be opened or read, is no regular file, is larger than `maxBytes` by its size
// or holds more than `maxBytes` bytes before a NUL ("File too large"; a file that reports no
// size, or grows while it is read, is read up to the limit), or its bytes do not fit in memory.
FileContents ReadTextFile(const std::filesystem::path& path,
                          std::size_t maxBytes = static_cast<std::size_t>(-1) / 2);

}  // namespace velotrap
