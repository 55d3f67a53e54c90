/*
 * Buffers output and sends it either to a temporary file that later replaces the target or, for a
 * character device or FIFO, straight into it. The constructor chooses from what lstat finds at the
 * path, so afterwards just one of temporary_ and stream_ is in use, and fd_ borrows its
 * descriptor. Commit must be the last call, since it flushes the remaining bytes and closes that
 * descriptor.
 */
#include "core/io/atomic_output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "core/error.h"

namespace velotrap {
namespace {

constexpr const char* kStreamWriteError = "Stream write error";
constexpr std::size_t kBufferSize = std::size_t{1} << 16;

// The check looks at the file's mode alone, not the link that may stand in its place.
void RefuseReadOnly(const std::filesystem::path& path) {
    struct stat existing {};
    if (::lstat(path.c_str(), &existing) == 0 && S_ISREG(existing.st_mode) &&
        (existing.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
        throw Error(CannotCreateMessage(path, EACCES));
    }
}

}  // namespace

AtomicOutputFile::AtomicOutputFile(std::filesystem::path path, AtomicOutputOptions options)
    : path_(std::move(path)), options_(options) {
    if (options_.keepReadOnly) {
        RefuseReadOnly(path_);
    }
    struct stat existing {};
    if (::lstat(path_.c_str(), &existing) != 0) {
        if (errno != ENOENT) {
            throw Error(CannotCreateMessage(path_, errno));
        }
        temporary_.emplace(path_, std::nullopt, options_.temporarySuffix);
    } else if (S_ISDIR(existing.st_mode)) {
        throw Error(CannotCreateMessage(path_, EISDIR));
    } else if (S_ISCHR(existing.st_mode) || S_ISFIFO(existing.st_mode)) {
        // O_NOFOLLOW makes the open fail if a link has taken this place since lstat.
        stream_ = UniqueFd(::open(path_.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC));
        if (!stream_) {
            throw Error(CannotCreateMessage(path_, errno));
        }
    } else if (S_ISREG(existing.st_mode)) {
        // A rename would replace even a file the user may not write: ask the file first.
        if (::faccessat(AT_FDCWD, path_.c_str(), W_OK, AT_EACCESS) != 0) {
            throw Error(CannotCreateMessage(path_, errno));
        }
        // The mask drops the file type bits: 0100644 becomes 0644.
        temporary_.emplace(path_, existing.st_mode & 07777, options_.temporarySuffix);
    } else {
        // A symbolic link lands here, because lstat describes the link itself; its mode is not
        // carried over.
        temporary_.emplace(path_, std::nullopt, options_.temporarySuffix);
    }
    fd_ = temporary_ ? temporary_->Fd() : stream_.Get();
    buffer_.reserve(kBufferSize);
}

void AtomicOutputFile::Write(std::string_view bytes) {
    // With 65000 bytes held, 600 more would exceed 65536, so the held ones go out first.
    if (buffer_.size() + bytes.size() > kBufferSize) {
        Flush();
    }
    // The buffer is empty by now, so writing a large piece directly keeps the bytes in order.
    if (bytes.size() >= kBufferSize) {
        if (!WriteAll(fd_, bytes)) {
            throw Error(kStreamWriteError);
        }
        return;
    }
    buffer_.append(bytes);
}

void AtomicOutputFile::Flush() {
    if (!WriteAll(fd_, buffer_)) {
        throw Error(kStreamWriteError);
    }
    buffer_.clear();
}

void AtomicOutputFile::Commit() {
    Flush();
    if (!temporary_) {
        if (!stream_.Close()) {
            throw Error(kStreamWriteError);
        }
        return;
    }
    // fsync needs the descriptor still open, and a failure of either call throws before the
    // rename, leaving the target untouched.
    if ((options_.syncBeforeCommit && ::fsync(fd_) != 0) || !temporary_->Close()) {
        throw Error(kStreamWriteError);
    }
    if (options_.keepReadOnly) {
        RefuseReadOnly(path_);
    }
    temporary_->RenameOverTarget();
}

}  // namespace velotrap
