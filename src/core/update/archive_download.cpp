#include "core/update/archive_download.h"

#include "core/io/atomic_output_file.h"

namespace velotrap {
namespace {

constexpr std::uint64_t kProgressStep = 64 * 1024;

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
    // A read-only archive left by the user is theirs to keep.
    AtomicOutputFile archive(
        target, {.syncBeforeCommit = true, .keepReadOnly = true, .temporarySuffix = ".part"});
    ProgressReport report(progress);
    client.Get(url, HttpTransfer{sizeLimit,
                                 [&](std::string_view piece) {
                                     archive.Write(piece);
                                     report.Add(piece.size());
                                 },
                                 [&](std::optional<std::uint64_t> total) { report.Start(total); },
                                 HttpPace::MinimumRate});
    report.Finish();
    archive.Commit();
}

}  // namespace velotrap
