#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>

#include "core/error.h"
#include "core/update/http_client.h"
#include "core/update/http_url.h"

namespace velotrap {

// Told of the bytes received so far and the size the server announced, if any; returning
// false cancels the download.
using DownloadProgressSink =
    std::function<bool(std::uint64_t received, std::optional<std::uint64_t> total)>;

// The download ended because the progress sink asked for it.
class DownloadCancelled : public Error {
public:
    DownloadCancelled() : Error("The download was cancelled") {}
};

// Saves the body of the reply to `url` as `target`, byte for byte. The bytes go to a file
// beside it first ("<target>.part", created new and never through a link planted there),
// which reaches the disk and then replaces `target` only once the transfer has completed, so a
// failed transfer leaves no file that looks complete and an earlier `target` stays as it was.
// A link at `target` is replaced, not written through; a read-only `target` is kept and the
// download refused. The transfer runs as long as the body keeps arriving at the client's
// minimum rate. `progress` hears of it once with 0 when the reply's header is in, then at most
// about every 64 KiB, and once more at the end. Raises Error when the file cannot be written
// or the transfer fails, DownloadCancelled when `progress` cancels; the partial file is
// removed then.
void DownloadArchive(HttpClient& client, const HttpUrl& url, const std::filesystem::path& target,
                     std::uint64_t sizeLimit, const DownloadProgressSink& progress = {});

}  // namespace velotrap
