/*
 * Gathers output in a memory buffer and sends it to one descriptor: a temporary file beside the
 * target or, for a character device or FIFO, the target itself. With a temporary, the target keeps
 * its old content until Commit() flushes, closes and renames; destroying the object earlier drops
 * the new content. Commit() comes last and once, as it closes the descriptor.
 */
#include "core/io/atomic_output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

#include "core/error.h"
#include "core/io/posix/temporary_file.h"
#include "core/io/posix/unique_fd.h"

namespace velotrap {
namespace {

constexpr const char* kStreamWriteError = "Stream write error";
constexpr std::size_t kBufferSize = std::size_t{1} << 16;

// The check looks at the file's mode alone, not the link that may stand in its place.
void RefuseReadOnly(const std::filesystem::path& path) {
    // Mode 0444 is refused and 0644 passes, as does a missing file. The mode bits are read
    // directly because an access check lets root write to any regular file.
    struct stat existing {};
    if (::lstat(path.c_str(), &existing) == 0 && S_ISREG(existing.st_mode) &&
        (existing.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
        throw Error(CannotCreateMessage(path, EACCES));
    }
}

}  // namespace

// Either `temporary` or `stream` owns the open file; `fd` only borrows its number.
struct AtomicOutputFile::Target {
    std::optional<TemporaryFile> temporary;
    UniqueFd stream;
    int fd = -1;
};

AtomicOutputFile::AtomicOutputFile(std::filesystem::path path, AtomicOutputOptions options)
    : path_(std::move(path)), options_(options), target_(std::make_unique<Target>()) {
    if (options_.keepReadOnly) {
        RefuseReadOnly(path_);
    }
    struct stat existing {};
    if (::lstat(path_.c_str(), &existing) != 0) {
        if (errno != ENOENT) {
            throw Error(CannotCreateMessage(path_, errno));
        }
        target_->temporary.emplace(path_, std::nullopt, options_.temporarySuffix);
    } else if (S_ISDIR(existing.st_mode)) {
        throw Error(CannotCreateMessage(path_, EISDIR));
    } else if (S_ISCHR(existing.st_mode) || S_ISFIFO(existing.st_mode)) {
        target_->stream = UniqueFd(::open(path_.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC));
        if (!target_->stream) {
            throw Error(CannotCreateMessage(path_, errno));
        }
    } else if (S_ISREG(existing.st_mode)) {
        // A rename would replace even a file the user may not write: ask the file first.
        if (::faccessat(AT_FDCWD, path_.c_str(), W_OK, AT_EACCESS) != 0) {
            throw Error(CannotCreateMessage(path_, errno));
        }
        target_->temporary.emplace(path_, existing.st_mode & 07777, options_.temporarySuffix);
    } else {
        // A symbolic link lands here, as lstat does not follow it: the rename replaces the link
        // itself.
        target_->temporary.emplace(path_, std::nullopt, options_.temporarySuffix);
    }
    target_->fd = target_->temporary ? target_->temporary->Fd() : target_->stream.Get();
    buffer_.reserve(kBufferSize);
}

AtomicOutputFile::~AtomicOutputFile() = default;

void AtomicOutputFile::Write(std::string_view bytes) {
    // With 65,000 bytes waiting, 1,000 more would pass 65,536, so the 65,000 go out first and the
    // new bytes start the next buffer.
    if (buffer_.size() + bytes.size() > kBufferSize) {
        Flush();
    }
    // The buffer is empty by now, so a large piece can skip it without overtaking older bytes.
    if (bytes.size() >= kBufferSize) {
        if (!WriteAll(target_->fd, bytes)) {
            throw Error(kStreamWriteError);
        }
        return;
    }
    buffer_.append(bytes);
}

void AtomicOutputFile::Flush() {
    if (!WriteAll(target_->fd, buffer_)) {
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
    // Synced before the rename, so that a crash cannot leave the target's name on content that
    // never reached the disk.
    if ((options_.syncBeforeCommit && ::fsync(target_->fd) != 0) || !target_->temporary->Close()) {
        throw Error(kStreamWriteError);
    }
    // Asked again, as the target may have become read-only during the writing.
    if (options_.keepReadOnly) {
        RefuseReadOnly(path_);
    }
    target_->temporary->RenameOverTarget();
}

}  // namespace velotrap
