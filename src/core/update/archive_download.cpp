#include "core/update/archive_download.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>

#include "core/io/unique_fd.h"

namespace velotrap {
namespace {

constexpr std::uint64_t kProgressStep = 64 * 1024;

[[noreturn]] void CannotWrite(const std::filesystem::path& path, int error) {
    throw Error("Cannot write \"" + path.string() + "\": " + std::strerror(error));
}

// A read-only archive left by the user is theirs to keep; a link is not followed.
void RefuseReadOnly(const std::filesystem::path& target) {
    std::error_code error;
    const auto status = std::filesystem::symlink_status(target, error);
    constexpr auto anyWrite = std::filesystem::perms::owner_write |
                              std::filesystem::perms::group_write |
                              std::filesystem::perms::others_write;
    if (!error && std::filesystem::is_regular_file(status) &&
        (status.permissions() & anyWrite) == std::filesystem::perms::none) {
        throw Error("\"" + target.string() + "\" is read-only");
    }
}

// The file the archive arrives in. It is created new, never through a link, and removed on
// every path that does not put it in place.
class PartialFile {
public:
    explicit PartialFile(std::filesystem::path path) : path_(std::move(path)) {
        // A file left by an earlier run that ended abruptly is simply replaced; removing a
        // link removes the link alone.
        std::error_code ignored;
        std::filesystem::remove(path_, ignored);
        fd_ = UniqueFd(
            ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
        if (!fd_) {
            CannotWrite(path_, errno);
        }
    }
    PartialFile(const PartialFile&) = delete;
    PartialFile& operator=(const PartialFile&) = delete;
    ~PartialFile() {
        if (!placed_) {
            fd_ = UniqueFd();
            std::error_code ignored;
            std::filesystem::remove(path_, ignored);
        }
    }

    void Write(std::string_view bytes) {
        if (!WriteAll(fd_.Get(), bytes)) {
            CannotWrite(path_, errno);
        }
    }

    // Puts the complete file in place of `target` once its bytes are on the disk.
    void PlaceAs(const std::filesystem::path& target) {
        if (::fsync(fd_.Get()) != 0 || !fd_.Close()) {
            CannotWrite(path_, errno);
        }
        RefuseReadOnly(target);
        std::filesystem::rename(path_, target);
        placed_ = true;
    }

private:
    std::filesystem::path path_;
    UniqueFd fd_;
    bool placed_ = false;
};

// Passes the download's progress on, no more often than every kProgressStep bytes.
class ProgressReport {
public:
    explicit ProgressReport(const DownloadProgressSink& sink) : sink_(sink) {}

    void Start(std::optional<std::uint64_t> total) {
        total_ = total;
        Tell();
    }
    void Add(std::uint64_t bytes) {
        received_ += bytes;
        if (received_ - told_ >= kProgressStep) {
            Tell();
        }
    }
    void Finish() {
        if (received_ != told_) {
            Tell();
        }
    }

private:
    void Tell() {
        told_ = received_;
        if (sink_ && !sink_(received_, total_)) {
            throw DownloadCancelled();
        }
    }

    const DownloadProgressSink& sink_;
    std::optional<std::uint64_t> total_;
    std::uint64_t received_ = 0;
    std::uint64_t told_ = 0;
};

}  // namespace

void DownloadArchive(HttpClient& client, const HttpUrl& url, const std::filesystem::path& target,
                     std::uint64_t sizeLimit, const DownloadProgressSink& progress) {
    RefuseReadOnly(target);
    PartialFile partial(std::filesystem::path(target) += ".part");
    ProgressReport report(progress);
    client.Get(url, HttpTransfer{sizeLimit,
                                 [&](std::string_view piece) {
                                     partial.Write(piece);
                                     report.Add(piece.size());
                                 },
                                 [&](std::optional<std::uint64_t> total) { report.Start(total); },
                                 HttpPace::MinimumRate});
    report.Finish();
    partial.PlaceAs(target);
}

}  // namespace velotrap
