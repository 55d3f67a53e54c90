/*
 * Reads a regular disk file piece by piece through one handle held for the object's lifetime. The
 * constructor checks the path, opens it and records the size as a hint; Read then continues from
 * the handle's file position, which Rewind sets back to the start. System failures go through
 * Fail, which throws, so the code after a call to it does not run.
 */
#include "core/io/file_reader.h"

#include <algorithm>
#include <cerrno>

#include "core/error.h"
#include "core/io/path_text.h"
#include "core/io/windows/win32_file.h"

namespace velotrap {
namespace {

constexpr std::size_t kLargestRead = std::size_t{1} << 30;

}  // namespace

struct FileReader::Native {
    UniqueHandle file;
};

FileReader::FileReader(const std::filesystem::path& path) : path_(path) {
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        Fail(EISDIR);
    }
    // Others may go on reading, writing and renaming the file meanwhile, as on Linux.
    native_ = std::make_unique<Native>(Native{UniqueHandle(::CreateFileW(
        path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr))});
    if (!native_->file) {
        Fail(PosixError(::GetLastError()));
    }
    // A regular file on a disk: no console, pipe or device.
    BY_HANDLE_FILE_INFORMATION info{};
    if (::GetFileType(native_->file.Get()) != FILE_TYPE_DISK ||
        !::GetFileInformationByHandle(native_->file.Get(), &info) ||
        (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        throw Error("Cannot open file \"" + PathToUtf8(path_) + "\". Not a regular file");
    }
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(native_->file.Get(), &size)) {
        Fail(PosixError(::GetLastError()));
    }
    sizeHint_ = static_cast<std::size_t>(size.QuadPart > 0 ? size.QuadPart : 0);
}

// Defined here because Native must be a complete type where its owning pointer is destroyed.
FileReader::~FileReader() = default;

std::size_t FileReader::Read(char* out, std::size_t size) {
    DWORD got = 0;
    // At most 1 GiB is read at a time, so the cast to 32 bits loses nothing. A short count is no
    // error; 0 for a non-zero size means the end of the file.
    if (!::ReadFile(native_->file.Get(), out, static_cast<DWORD>(std::min(size, kLargestRead)),
                    &got, nullptr)) {
        Fail(PosixError(::GetLastError()));
    }
    return got;
}

void FileReader::Rewind() {
    // A zero distance from FILE_BEGIN is the first byte. The size hint is not taken anew, so it
    // may be out of date after the file has changed.
    LARGE_INTEGER start{};
    if (!::SetFilePointerEx(native_->file.Get(), start, nullptr, FILE_BEGIN)) {
        Fail(PosixError(::GetLastError()));
    }
}

void FileReader::Fail(int posixError) const {
    throw Error("Cannot open file \"" + PathToUtf8(path_) + "\". " + ReasonText(posixError));
}

}  // namespace velotrap
