/*
 * Opens a file once and does all reading through that one descriptor, after the constructor has
 * made sure that it is a regular file. A failed system call passes its errno to Fail, which turns
 * it into the Error text.
 */
#include "core/io/file_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "core/error.h"
#include "core/io/path_text.h"
#include "core/io/posix/unique_fd.h"

namespace velotrap {

struct FileReader::Native {
    UniqueFd fd;
};

FileReader::FileReader(const std::filesystem::path& path) : path_(path) {
    // Non-blocking, so that opening a FIFO returns at once instead of waiting for a writer.
    native_ = std::make_unique<Native>(
        Native{UniqueFd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC))});
    struct stat info {};
    if (!native_->fd || ::fstat(native_->fd.Get(), &info) != 0) {
        Fail(errno);
    }
    if (S_ISDIR(info.st_mode)) {
        Fail(EISDIR);
    }
    if (!S_ISREG(info.st_mode)) {
        throw Error("Cannot open file \"" + PathToUtf8(path_) + "\". Not a regular file");
    }
    sizeHint_ = static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 0);
}

FileReader::~FileReader() = default;

// Makes one successful system call, so it may return fewer bytes than asked before the end; for a
// `size` above 0, only a result of 0 means the end. A call interrupted by a signal is repeated.
std::size_t FileReader::Read(char* out, std::size_t size) {
    for (;;) {
        const ssize_t got = ::read(native_->fd.Get(), out, size);
        if (got >= 0) {
            return static_cast<std::size_t>(got);
        }
        if (errno != EINTR) {
            Fail(errno);
        }
    }
}

// The size hint keeps its value from the opening.
void FileReader::Rewind() {
    if (::lseek(native_->fd.Get(), 0, SEEK_SET) != 0) {
        Fail(errno);
    }
}

void FileReader::Fail(int posixError) const {
    throw Error("Cannot open file \"" + PathToUtf8(path_) + "\". " + std::strerror(posixError));
}

}  // namespace velotrap
