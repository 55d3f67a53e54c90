#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <mutex>
#include <thread>

#include "core/update/archive_download.h"
#include "core/update/http_client.h"
#include "core/update/http_url.h"

namespace velotrap {

// The archive's download (DownloadArchive) on a thread of its own, so that the thread that
// started it stays free to draw the progress and to take Cancel. Its figures and its end are
// read from that thread while the transfer runs. The client belongs to the download until it
// has ended. Destroyed while the transfer runs, it stops it and waits for its thread: the
// partial file is gone then.
class BackgroundDownload {
public:
    BackgroundDownload(HttpClient& client, HttpUrl url, std::filesystem::path target,
                       std::uint64_t sizeLimit);
    BackgroundDownload(const BackgroundDownload&) = delete;
    BackgroundDownload& operator=(const BackgroundDownload&) = delete;

    DownloadFigures Figures() const;

    // Waits until the transfer has ended or `until` has come; true when it has ended.
    bool WaitUntilEnded(std::chrono::steady_clock::time_point until) const;

    // Stops the transfer at once and waits for it to end. The archive stays only when it was
    // already in place.
    void Cancel();

    // Once the transfer has ended: returns when the archive was saved, raises what the
    // transfer raised otherwise.
    void Outcome() const;

private:
    void Run(HttpClient& client, const HttpUrl& url, const std::filesystem::path& target,
             std::uint64_t sizeLimit, std::stop_token stop);

    mutable std::mutex mutex_;
    mutable std::condition_variable ended_;
    DownloadFigures figures_;
    bool done_ = false;
    std::exception_ptr failure_;
    // Last, so that it is stopped and joined before the state above goes.
    std::jthread thread_;
};

}  // namespace velotrap
