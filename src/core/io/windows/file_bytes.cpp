/*
 * Reads whole files into memory in two ways. TryReadFileBytes returns nothing on failure and stops
 * quietly at its limit, while ReadTextFile raises an Error with the reason, refuses text beyond
 * its limit and ends the text at the first NUL byte. Both open the file with full sharing, accept
 * only regular disk files and read through ReadSome, which may deliver less than asked, so each
 * loops until it gets 0 bytes.
 */
#include "core/io/file_bytes.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>

#include "core/error.h"
#include "core/io/path_text.h"
#include "core/io/windows/win32_file.h"

namespace velotrap {
namespace {

constexpr DWORD kLargestRead = DWORD{1} << 30;

// Opens a file for reading, following links as the Linux build does; others may go on reading,
// writing and renaming it meanwhile.
UniqueHandle OpenForReading(const std::filesystem::path& path) {
    return UniqueHandle(::CreateFileW(path.c_str(), GENERIC_READ,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
}

bool IsFolder(const std::filesystem::path& path) {
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// A regular file on a disk: no console, pipe or device.
bool IsRegularFile(HANDLE file) {
    BY_HANDLE_FILE_INFORMATION info{};
    return ::GetFileType(file) == FILE_TYPE_DISK && ::GetFileInformationByHandle(file, &info) &&
           (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// Reads up to `size` bytes; the count read, or -1 on an error.
long long ReadSome(HANDLE file, char* into, std::size_t size) {
    DWORD got = 0;
    // ReadFile takes a 32-bit count, so a larger request is cut to 1 GiB rather than wrapped; the
    // caller's loop fetches the rest.
    const auto wanted = static_cast<DWORD>(std::min<std::size_t>(size, kLargestRead));
    if (!::ReadFile(file, into, wanted, &got, nullptr)) {
        return -1;
    }
    return got;
}

}  // namespace

std::optional<std::string> TryReadFileBytes(const std::filesystem::path& path,
                                            std::size_t maxBytes) {
    const UniqueHandle file = OpenForReading(path);
    if (!file || !IsRegularFile(file.Get())) {
        return std::nullopt;
    }
    std::string bytes;
    char buffer[1 << 14];
    // A longer file is cut, not refused: the result holds its first maxBytes bytes.
    while (bytes.size() < maxBytes) {
        const long long got =
            ReadSome(file.Get(), buffer, std::min(sizeof buffer, maxBytes - bytes.size()));
        if (got < 0) {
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
    const auto fail = [&path](const std::string& reason) {
        return Error("Cannot open file \"" + PathToUtf8(path) + "\". " + reason);
    };
    // Asked before opening, since CreateFileW without backup semantics refuses a folder with an
    // access error, which would hide the real reason.
    if (IsFolder(path)) {
        throw fail(ReasonText(EISDIR));
    }
    const UniqueHandle file = OpenForReading(path);
    if (!file) {
        throw fail(ReasonText(PosixError(::GetLastError())));
    }
    if (!IsRegularFile(file.Get())) {
        throw fail("Not a regular file");
    }
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(file.Get(), &size)) {
        throw fail(ReasonText(PosixError(::GetLastError())));
    }
    // The size is a first guess only: the file may grow or shrink while it is read.
    const auto statSize = static_cast<std::size_t>(size.QuadPart > 0 ? size.QuadPart : 0);
    const std::size_t limit = maxBytes < statSize ? maxBytes : statSize;
    FileContents contents;
    try {
        // The spare byte lets the end be found without growing: a 100-byte file gets a block of
        // 101, the first read fills 100, and the second has room for 1 and returns 0.
        contents.block = LargeBlock(limit + 1);
        for (;;) {
            if (contents.size == contents.block.size()) {
                // A full block larger than maxBytes proves the text too long. With a limit of
                // 1,000 and a file of 5,000 bytes, the block holds 1,001 and this is reached once
                // it is full.
                if (contents.size > maxBytes) {
                    throw fail(ReasonText(EFBIG));
                }
                // Doubles while the result stays within the limit, then goes to one byte above it:
                // with a limit of 1,000, a block of 101 grows to 202, 404, 808 and 1,001.
                const std::size_t grown =
                    contents.size <= maxBytes / 2 ? contents.size * 2 : maxBytes + 1;
                LargeBlock bigger(grown);
                std::memcpy(bigger.data(), contents.block.data(), contents.size);
                contents.block = std::move(bigger);
            }
            char* const end = contents.block.data() + contents.size;
            const long long got = ReadSome(file.Get(), end, contents.block.size() - contents.size);
            if (got < 0) {
                throw fail(ReasonText(PosixError(::GetLastError())));
            }
            if (got == 0) {
                break;
            }
            // The text ends at its first NUL byte: nothing after it is needed.
            if (const void* nul = std::memchr(end, '\0', static_cast<std::size_t>(got))) {
                // Only the bytes before the NUL count: a first read of "ab", NUL, "cd" gives size
                // 2.
                contents.size += static_cast<std::size_t>(static_cast<const char*>(nul) - end);
                return contents;
            }
            contents.size += static_cast<std::size_t>(got);
        }
    } catch (const std::bad_alloc&) {
        // Running out of memory is reported like the other failures, so callers need to handle
        // only Error.
        throw fail(ReasonText(ENOMEM));
    }
    return contents;
}

}  // namespace velotrap
