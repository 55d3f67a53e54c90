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

}  // namespace

AtomicOutputFile::AtomicOutputFile(std::filesystem::path path) : path_(std::move(path)) {
    struct stat existing {};
    if (::lstat(path_.c_str(), &existing) != 0) {
        if (errno != ENOENT) {
            throw Error(CannotCreateMessage(path_, errno));
        }
        temporary_.emplace(path_);
    } else if (S_ISDIR(existing.st_mode)) {
        throw Error(CannotCreateMessage(path_, EISDIR));
    } else if (S_ISCHR(existing.st_mode) || S_ISFIFO(existing.st_mode)) {
        stream_ = UniqueFd(::open(path_.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC));
        if (!stream_) {
            throw Error(CannotCreateMessage(path_, errno));
        }
    } else if (S_ISREG(existing.st_mode)) {
        // A rename would replace even a file the user may not write: ask the file first.
        if (::faccessat(AT_FDCWD, path_.c_str(), W_OK, AT_EACCESS) != 0) {
            throw Error(CannotCreateMessage(path_, errno));
        }
        temporary_.emplace(path_, existing.st_mode & 07777);
    } else {
        temporary_.emplace(path_);
    }
    fd_ = temporary_ ? temporary_->Fd() : stream_.Get();
    buffer_.reserve(kBufferSize);
}

void AtomicOutputFile::Write(std::string_view bytes) {
    if (buffer_.size() + bytes.size() > kBufferSize) {
        Flush();
    }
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
    if (!temporary_->Close()) {
        throw Error(kStreamWriteError);
    }
    temporary_->RenameOverTarget();
}

}  // namespace velotrap
