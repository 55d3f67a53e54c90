/*
 * Creates a file beside its target, then either renames it over the target or removes it on
 * destruction. The file is noted in the temporary registry once it has its final mode, and
 * forgotten only after its temporary name is gone, so a signal in between still finds it. The
 * content must be written before RenameOverTarget().
 */
#include "core/io/posix/temporary_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>
#include <string>

#include "core/error.h"
#include "core/io/path_text.h"
#include "core/io/temporary_registry.h"

namespace velotrap {
namespace {

namespace fs = std::filesystem;

// Room left in a file name for the dot, the number and ".tmp" around the target's name.
constexpr std::size_t kLongestNamePart = 200;

// A target `dir/list.txt` gives a name like `dir/.list.txt.12345.tmp`. Staying in the target's
// folder matters, because rename does not work across file systems.
fs::path TemporaryName(const fs::path& target, std::random_device& random) {
    std::string name = ".";
    name += PathToUtf8(target.filename()).substr(0, kLongestNamePart);
    name += '.';
    name += std::to_string(random() % 1000000000U);
    name += ".tmp";
    fs::path temporary = target;
    return temporary.replace_filename(Utf8ToPath(name));
}

}  // namespace

std::string CannotCreateMessage(const fs::path& path, int error) {
    return "Cannot create file \"" + PathToUtf8(path) + "\". " + std::strerror(error);
}

TemporaryFile::TemporaryFile(fs::path target, std::optional<mode_t> finalMode,
                             std::string_view suffix)
    : target_(std::move(target)) {
    // The set-user-ID, set-group-ID and sticky bits wait for the fchmod below: a final mode of
    // 04755 opens with 0755, and the mismatch then triggers the fchmod.
    const mode_t mode = finalMode ? *finalMode & 0777 : 0666;
    const auto create = [this, mode] {
        fd_ = UniqueFd(
            ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
    };
    if (suffix.empty()) {
        std::random_device random;
        for (int attempt = 0; attempt < 100 && !fd_; ++attempt) {
            path_ = TemporaryName(target_, random);
            create();
            // Only a name already taken is worth another number; a different error ends the
            // attempts and is reported.
            if (!fd_ && errno != EEXIST) {
                break;
            }
        }
    } else {
        // A fixed name cannot be varied, so a leftover must go first, or O_EXCL would refuse it.
        path_ = target_;
        path_ += Utf8ToPath(suffix);
        ::unlink(path_.c_str());
        create();
    }
    if (!fd_) {
        // Saved at once, as later calls may change errno.
        const int error = errno;
        path_.clear();
        throw Error(CannotCreateMessage(target_, error));
    }
    // The umask may have narrowed the mode; widening it to the final mode is safe.
    struct stat created {};
    if (finalMode &&
        (::fstat(fd_.Get(), &created) != 0 || ((created.st_mode & 07777) != (*finalMode & 07777) &&
                                               ::fchmod(fd_.Get(), *finalMode & 07777) != 0))) {
        const int error = errno;
        // No destructor runs for an object whose constructor throws.
        ::unlink(path_.c_str());
        throw Error(CannotCreateMessage(target_, error));
    }
    noted_ = NoteTemporary(path_);
}

TemporaryFile::~TemporaryFile() {
    if (!renamed_ && !path_.empty()) {
        ::unlink(path_.c_str());
        ForgetTemporary(noted_);
    }
}

void TemporaryFile::RenameOverTarget() {
    if (::rename(path_.c_str(), target_.c_str()) != 0) {
        throw Error(CannotCreateMessage(target_, errno));
    }
    // From here the destructor must not unlink `path_`, a name that no longer belongs to this
    // object.
    renamed_ = true;
    ForgetTemporary(noted_);
}

// Keeps to unlink alone, which POSIX allows inside a signal handler.
void RemoveFileInHandler(const char* path) noexcept {
    ::unlink(path);
}

}  // namespace velotrap
