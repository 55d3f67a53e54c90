/*
 * Writes to Win32 handles and words their failures. A failed call's GetLastError value goes
 * through PosixError to an errno value and from there through ReasonText to a fixed English text;
 * CannotCreateMessage puts that text after the file's name. Many Win32 errors share one errno
 * value, so the message tells less than the original code.
 */
#include "core/io/windows/win32_file.h"

#include <cerrno>
#include <filesystem>

#include "core/io/path_text.h"

namespace velotrap {

bool WriteAll(HANDLE file, std::string_view bytes) {
    // WriteFile takes a 32-bit count, so a larger buffer goes out in pieces of at most 1 GiB: 2.5
    // GiB needs at least three calls.
    constexpr std::size_t kLargestWrite = std::size_t{1} << 30;
    while (!bytes.empty()) {
        const auto wanted =
            static_cast<DWORD>(bytes.size() < kLargestWrite ? bytes.size() : kLargestWrite);
        DWORD written = 0;
        if (!::WriteFile(file, bytes.data(), wanted, &written, nullptr)) {
            return false;
        }
        // A call may write less than was asked; the loop goes on with the rest. Empty input
        // succeeds without a call.
        bytes.remove_prefix(written);
    }
    return true;
}

int PosixError(DWORD error) {
    switch (error) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_NAME:
        case ERROR_BAD_PATHNAME:
        case ERROR_INVALID_DRIVE:
            return ENOENT;
        case ERROR_ACCESS_DENIED:
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
        case ERROR_WRITE_PROTECT:
            return EACCES;
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS:
            return EEXIST;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return ENOSPC;
        case ERROR_DIRECTORY:
            return ENOTDIR;
        case ERROR_NOT_ENOUGH_MEMORY:
        case ERROR_OUTOFMEMORY:
            return ENOMEM;
        case ERROR_FILENAME_EXCED_RANGE:
            return ENAMETOOLONG;
        // Codes not listed become EIO, which ReasonText words as an input/output error.
        default:
            return EIO;
    }
}

std::string ReasonText(int posixError) {
    switch (posixError) {
        case ENOENT:
            return "No such file or directory";
        case EACCES:
            return "Permission denied";
        case EEXIST:
            return "File exists";
        case ENOSPC:
            return "No space left on device";
        case ENOTDIR:
            return "Not a directory";
        case EISDIR:
            return "Is a directory";
        case ENOMEM:
            return "Cannot allocate memory";
        case EFBIG:
            return "File too large";
        case ENAMETOOLONG:
            return "File name too long";
        default:
            return "Input/output error";
    }
}

std::string CannotCreateMessage(const std::wstring& path, int posixError) {
    // A file held open by another program gives ERROR_SHARING_VIOLATION, then EACCES, and so reads
    // "Permission denied".
    return "Cannot create file \"" + Utf8(path) + "\". " + ReasonText(posixError);
}

std::string Utf8(const std::wstring& path) {
    const std::filesystem::path native = path;
    return PathToUtf8(native);
}

}  // namespace velotrap
