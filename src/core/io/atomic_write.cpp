#include "core/io/atomic_write.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <random>
#include <string>

#include "core/error.h"
#include "core/io/unique_fd.h"

namespace velotrap {
namespace {

namespace fs = std::filesystem;

// A new file beside the target, removed again unless it was renamed into place.
class TemporaryFile {
public:
    explicit TemporaryFile(const fs::path& target) {
        std::random_device random;
        for (int attempt = 0; attempt < 100 && !fd_; ++attempt) {
            path_ = target;
            std::string name = ".";
            name += target.filename().string();
            name += '.';
            name += std::to_string(random() % 1000000000U);
            name += ".tmp";
            path_.replace_filename(name);
            // 0666 as for any new file, so the user's umask applies.
            fd_ = UniqueFd(::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
            if (!fd_ && errno != EEXIST) {
                break;
            }
        }
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile() {
        if (!renamed_ && !path_.empty()) {
            ::unlink(path_.c_str());
        }
    }

    bool IsOpen() const { return static_cast<bool>(fd_); }
    int Fd() const { return fd_.Get(); }
    bool Close() { return fd_.Close(); }
    bool RenameTo(const fs::path& target) {
        renamed_ = ::rename(path_.c_str(), target.c_str()) == 0;
        return renamed_;
    }

private:
    fs::path path_;
    UniqueFd fd_;
    bool renamed_ = false;
};

}  // namespace

void ReplaceFileAtomically(const fs::path& target, std::string_view bytes) {
    const auto fail = [&target] { return Error("Unable to write to " + target.string()); };
    std::error_code error;
    fs::path destination = target;
    if (fs::is_symlink(target, error)) {
        destination = fs::weakly_canonical(target, error);
        if (error) {
            throw fail();
        }
    }
    struct stat existing {};
    const bool exists = ::stat(destination.c_str(), &existing) == 0;
    if (!exists && errno != ENOENT) {
        throw fail();
    }
    if (exists) {
        // A rename would replace even a read-only file: ask the file itself whether it may
        // be written, without changing it (non-blocking, so that a FIFO cannot stall us).
        if (!UniqueFd(::open(destination.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC))) {
            throw fail();
        }
    }

    TemporaryFile temporary(destination);
    if (!temporary.IsOpen() || !WriteAll(temporary.Fd(), bytes)) {
        throw fail();
    }
    if (exists && ::fchmod(temporary.Fd(), existing.st_mode & 07777) != 0) {
        throw fail();
    }
    if (::fsync(temporary.Fd()) != 0 || !temporary.Close() || !temporary.RenameTo(destination)) {
        throw fail();
    }
}

}  // namespace velotrap
