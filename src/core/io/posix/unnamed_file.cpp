#include "core/io/unnamed_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <random>

#include "core/error.h"
#include "core/io/atomic_output_file.h"
#include "core/io/path_text.h"
#include "core/io/posix/temporary_file.h"
#include "core/io/posix/unique_fd.h"
#include "core/io/temporary_registry.h"

namespace velotrap {
namespace {

namespace fs = std::filesystem;

constexpr int kAttempts = 100;

// A hidden name beside `path` that nothing stands at yet, for the moment between linking the
// file into the folder and renaming it over `path`: named as AtomicOutputFile names its new
// files, so that clearing a folder finds one that a crash left.
fs::path LinkName(const fs::path& path, std::mt19937& random) {
    std::string name = ".";
    name += PathToUtf8(path.filename());
    name += '.';
    name += std::to_string(random() % 1000000000U);
    name += ".tmp";
    return path.parent_path() / Utf8ToPath(name);
}

}  // namespace

struct UnnamedFile::Native {
    UniqueFd fd;

    // Copies the bytes into a file named `path`: the way across file systems.
    void CopyTo(const fs::path& path) const;
};

void UnnamedFile::Native::CopyTo(const fs::path& path) const {
    AtomicOutputFile out(path);
    std::string buffer(std::size_t{1} << 20, '\0');
    for (off_t offset = 0;;) {
        const ssize_t got = ::pread(fd.Get(), buffer.data(), buffer.size(), offset);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            throw Error(CannotCreateMessage(path, errno));
        }
        if (got == 0) {
            break;
        }
        out.Write({buffer.data(), static_cast<std::size_t>(got)});
        offset += got;
    }
    out.Commit();
}

UnnamedFile::UnnamedFile(const fs::path& folder) {
    UniqueFd fd(::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666));
    if (fd) {
        native_ = std::make_unique<Native>(Native{std::move(fd)});
    }
}

UnnamedFile::~UnnamedFile() = default;

void UnnamedFile::Write(std::string_view bytes) {
    if (!native_) {
        pending_ += bytes;
        return;
    }
    if (!WriteAll(native_->fd.Get(), bytes)) {
        throw Error("Stream write error");
    }
}

void UnnamedFile::Name(const fs::path& path) {
    if (!native_) {
        AtomicOutputFile out(path);
        out.Write(pending_);
        out.Commit();
        return;
    }
    const std::string self = "/proc/self/fd/" + std::to_string(native_->fd.Get());
    std::mt19937 random(std::random_device{}());
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        const fs::path link = LinkName(path, random);
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, link.c_str(), AT_SYMLINK_FOLLOW) != 0) {
            if (errno == EEXIST) {
                continue;
            }
            if (errno == EXDEV || errno == ENOENT) {
                // Another file system, or no /proc: the bytes are copied instead.
                native_->CopyTo(path);
                return;
            }
            throw Error(CannotCreateMessage(path, errno));
        }
        const std::size_t noted = NoteTemporary(link);
        if (::rename(link.c_str(), path.c_str()) != 0) {
            const int error = errno;
            ::unlink(link.c_str());
            ForgetTemporary(noted);
            throw Error(CannotCreateMessage(path, error));
        }
        ForgetTemporary(noted);
        return;
    }
    throw Error(CannotCreateMessage(path, EEXIST));
}

}  // namespace velotrap
