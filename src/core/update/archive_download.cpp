/*
 * Streams a reply's body into a temporary file that takes the target's place at the end. The
 * client calls back with the announced size and with the pieces of the body; both callbacks update
 * the same figures and report them. An exception from the transfer, a write or the progress sink
 * passes out before Commit, so the target is not replaced.
 */
#include "core/update/archive_download.h"

#include "core/io/atomic_output_file.h"

namespace velotrap {

void DownloadArchive(HttpClient& client, const HttpUrl& url, const std::filesystem::path& target,
                     std::uint64_t sizeLimit, const DownloadProgressSink& progress,
                     std::stop_token stop) {
    // A read-only archive left by the user is theirs to keep.
    AtomicOutputFile archive(
        target, {.syncBeforeCommit = true, .keepReadOnly = true, .temporarySuffix = ".part"});
    DownloadFigures figures;
    const auto tell = [&] {
        if (progress) {
            progress(figures);
        }
    };
    client.Get(url, HttpTransfer{sizeLimit,
                                 [&](std::string_view piece) {
                                     archive.Write(piece);
                                     // Counted after the write, so the figures do not include a
                                     // piece that could not be written.
                                     figures.received += piece.size();
                                     tell();
                                 },
                                 [&](std::optional<std::uint64_t> total) {
                                     figures.total = total;
                                     tell();
                                 },
                                 HttpPace::MinimumRate, stop});
    // A stop asked after the last byte still leaves no archive.
    if (stop.stop_requested()) {
        throw TransferStopped();
    }
    archive.Commit();
}

}  // namespace velotrap
