#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <stop_token>

#include "core/update/http_client.h"
#include "core/update/http_url.h"

namespace velotrap {

// How far a download has come: the body bytes received and the size the server announced, if
// it has announced one yet.
struct DownloadFigures {
    std::uint64_t received = 0;
    std::optional<std::uint64_t> total;

    friend bool operator==(const DownloadFigures&, const DownloadFigures&) = default;
};

// Told of the figures whenever they change: once when the reply's header is in, then for
// every piece of the body that arrives.
using DownloadProgressSink = std::function<void(const DownloadFigures& figures)>;

// Saves the body of the reply to `url` as `target`, byte for byte. The bytes go to a file
// beside it first ("<target>.part", created new and never through a link planted there),
// which reaches the disk and then replaces `target` only once the transfer has completed, so a
// failed transfer leaves no file that looks complete and an earlier `target` stays as it was.
// A link at `target` is replaced, not written through; a read-only `target` is kept and the
// download refused. The transfer runs as long as the body keeps arriving at the client's
// minimum rate. Raises Error when the file cannot be written or the transfer fails, and
// TransferStopped when `stop` is asked for before the archive is in place; the partial file is
// removed then.
void DownloadArchive(HttpClient& client, const HttpUrl& url, const std::filesystem::path& target,
                     std::uint64_t sizeLimit, const DownloadProgressSink& progress = {},
                     std::stop_token stop = {});

}  // namespace velotrap
