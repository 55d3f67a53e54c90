#pragma once

#include <cstdint>
#include <filesystem>

#include "core/update/http_client.h"
#include "core/update/http_url.h"

namespace velotrap {

// Saves the body of the reply to `url` as `target`, byte for byte. The bytes go to a file
// beside it first ("<target>.part"), which replaces `target` only once the transfer has
// completed, so a failed transfer leaves no file that looks complete and an earlier `target`
// stays as it was. Raises Error when the file cannot be written or the transfer fails; the
// partial file is removed then.
void DownloadArchive(HttpClient& client, const HttpUrl& url, const std::filesystem::path& target,
                     std::uint64_t sizeLimit);

}  // namespace velotrap
