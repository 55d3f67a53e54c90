#pragma once

#include <windows.h>

#include <string>
#include <string_view>
#include <utility>

namespace velotrap {

// A Win32 file handle closed on every path.
class UniqueHandle {
public:
    explicit UniqueHandle(HANDLE handle = INVALID_HANDLE_VALUE) : handle_(handle) {}
    UniqueHandle(UniqueHandle&& other) noexcept
        : handle_(std::exchange(other.handle_, INVALID_HANDLE_VALUE)) {}
    UniqueHandle& operator=(UniqueHandle&& other) noexcept {
        std::swap(handle_, other.handle_);
        return *this;
    }
    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;
    ~UniqueHandle() {
        if (*this) {
            ::CloseHandle(handle_);
        }
    }

    HANDLE Get() const { return handle_; }
    explicit operator bool() const { return handle_ != INVALID_HANDLE_VALUE && handle_ != nullptr; }
    // Closes now, reporting whether the close succeeded.
    bool Close() { return ::CloseHandle(std::exchange(handle_, INVALID_HANDLE_VALUE)) != 0; }

private:
    HANDLE handle_;
};

// Writes all of `bytes`; false when a write fails.
bool WriteAll(HANDLE file, std::string_view bytes);

// The C library's error number that stands for a Win32 error (ENOENT for a missing file,
// EACCES for a refused one, ...), so that a failure reads the same on both systems.
int PosixError(DWORD error);

// The text that the Linux build shows for an error number: the program's messages on
// Windows are word for word those on Linux.
std::string ReasonText(int posixError);

// The message of a file that cannot be created, as io/posix/temporary_file.h words it.
std::string CannotCreateMessage(const std::wstring& path, int posixError);

// The path's UTF-8 text from a native one.
std::string Utf8(const std::wstring& path);

}  // namespace velotrap
