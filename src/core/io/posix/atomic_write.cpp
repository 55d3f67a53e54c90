#include "core/io/atomic_write.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string>

#include "core/error.h"
#include "core/io/path_text.h"
#include "core/io/posix/temporary_file.h"
#include "core/io/posix/unique_fd.h"

namespace velotrap {
namespace {

namespace fs = std::filesystem;

// Writes the new file; any failure raises Error.
void WriteReplacement(const fs::path& destination, std::optional<mode_t> mode,
                      std::string_view bytes) {
    TemporaryFile temporary(destination, mode);
    if (!WriteAll(temporary.Fd(), bytes) || ::fsync(temporary.Fd()) != 0 || !temporary.Close()) {
        throw Error("write failed");
    }
    temporary.RenameOverTarget();
}

}  // namespace

void ReplaceFileAtomically(const fs::path& target, std::string_view bytes) {
    const auto fail = [&target] { return Error("Unable to write to " + PathToUtf8(target)); };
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

    try {
        WriteReplacement(destination,
                         exists ? std::optional<mode_t>(existing.st_mode & 07777) : std::nullopt,
                         bytes);
    } catch (const Error&) {
        throw fail();
    }
}

}  // namespace velotrap
