/*
 * Writes output through a 64 KiB buffer either straight to a device or pipe, or to a temporary
 * file that takes the target's name only in Commit. The constructor picks one of the two and
 * refuses unsuitable targets early. Write and Flush then use whichever handle Target gives. Commit
 * must come last: the destructor flushes nothing, so without it the buffered bytes are never
 * written.
 */
#include "core/io/atomic_output_file.h"

#include <cerrno>
#include <optional>

#include "core/error.h"
#include "core/io/windows/temporary_file.h"
#include "core/io/windows/win32_file.h"

namespace velotrap {
namespace {

constexpr const char* kStreamWriteError = "Stream write error";
constexpr std::size_t kBufferSize = std::size_t{1} << 16;

constexpr DWORD kNoFile = INVALID_FILE_ATTRIBUTES;

// The file's own attributes: those of a link, not of what it points to.
DWORD Attributes(const std::filesystem::path& path) {
    return ::GetFileAttributesW(path.c_str());
}

// A device (NUL, CON) or a pipe named as the path, opened for writing; nothing for a file.
UniqueHandle OpenStream(const std::filesystem::path& path) {
    const auto open = [&path](DWORD access) {
        return UniqueHandle(::CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                          nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    };
    // Access 0 asks only for the right to query the object, so a disk file is recognised without
    // being opened for writing. The handle that is written to comes from a second open.
    const UniqueHandle probe = open(0);
    if (!probe || ::GetFileType(probe.Get()) == FILE_TYPE_DISK) {
        return UniqueHandle();
    }
    return open(GENERIC_WRITE);
}

// Folders and reparse points such as links do not count, whatever their read-only bit says.
bool IsReadOnlyFile(DWORD attributes) {
    return attributes != kNoFile && (attributes & FILE_ATTRIBUTE_READONLY) != 0 &&
           (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) == 0;
}

}  // namespace

struct AtomicOutputFile::Target {
    std::optional<TemporaryFile> temporary;
    UniqueHandle stream;

    HANDLE Handle() const { return temporary ? temporary->Handle() : stream.Get(); }
};

AtomicOutputFile::AtomicOutputFile(std::filesystem::path path, AtomicOutputOptions options)
    : path_(std::move(path)), options_(options), target_(std::make_unique<Target>()) {
    // A device or a pipe has no content to replace: it is written as a stream.
    target_->stream = OpenStream(path_);
    if (target_->stream) {
        buffer_.reserve(kBufferSize);
        return;
    }
    const DWORD existing = Attributes(path_);
    if (existing == kNoFile) {
        const DWORD error = ::GetLastError();
        // A missing file is the normal case of a new output. Other failures, such as a missing
        // parent folder (ERROR_PATH_NOT_FOUND), end here.
        if (error != ERROR_FILE_NOT_FOUND) {
            throw Error(CannotCreateMessage(path_.wstring(), PosixError(error)));
        }
    } else if ((existing & FILE_ATTRIBUTE_DIRECTORY) != 0 &&
               (existing & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
        throw Error(CannotCreateMessage(path_.wstring(), EISDIR));
    } else if (IsReadOnlyFile(existing)) {
        // The move would fail on it anyway; the message says why before anything is written.
        throw Error(CannotCreateMessage(path_.wstring(), EACCES));
    }
    target_->temporary.emplace(path_, options_.temporarySuffix, options_.syncBeforeCommit);
    buffer_.reserve(kBufferSize);
}

AtomicOutputFile::~AtomicOutputFile() = default;

void AtomicOutputFile::Write(std::string_view bytes) {
    // Flushing before appending keeps the buffer within its reserved size: with 65,000 bytes
    // waiting, 1,000 more would make 66,000, above 65,536, so the 65,000 go out first.
    if (buffer_.size() + bytes.size() > kBufferSize) {
        Flush();
    }
    // Large pieces skip the buffer. The order of bytes holds, because anything buffered before
    // such a piece was flushed just above.
    if (bytes.size() >= kBufferSize) {
        if (!WriteAll(target_->Handle(), bytes)) {
            throw Error(kStreamWriteError);
        }
        return;
    }
    buffer_.append(bytes);
}

void AtomicOutputFile::Flush() {
    if (!WriteAll(target_->Handle(), buffer_)) {
        throw Error(kStreamWriteError);
    }
    buffer_.clear();
}

void AtomicOutputFile::Commit() {
    Flush();
    if (!target_->temporary) {
        if (!target_->stream.Close()) {
            throw Error(kStreamWriteError);
        }
        return;
    }
    TemporaryFile& temporary = *target_->temporary;
    // The data is synced, where asked for, and the handle closed before the rename, so a write
    // error shows up while the target still has its old content.
    if ((options_.syncBeforeCommit && !::FlushFileBuffers(temporary.Handle())) ||
        !temporary.Close()) {
        throw Error(kStreamWriteError);
    }
    // Checked again because the target may have become read-only since the constructor looked.
    if (options_.keepReadOnly && IsReadOnlyFile(Attributes(path_))) {
        throw Error(CannotCreateMessage(path_.wstring(), EACCES));
    }
    temporary.RenameOverTarget();
}

}  // namespace velotrap
