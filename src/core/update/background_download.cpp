/*
 * Runs one archive download on its own thread and shares its state under a mutex. Run copies the
 * progress figures in as they arrive, then stores the failure and the end flag and wakes the
 * waiters. The owner polls with Figures or WaitUntilEnded, and asks for Outcome after the end,
 * since before it a null failure means nothing yet.
 */
#include "core/update/background_download.h"

#include <utility>

namespace velotrap {

BackgroundDownload::BackgroundDownload(HttpClient& client, HttpUrl url,
                                       std::filesystem::path target, std::uint64_t sizeLimit)
    : thread_([this, &client, url = std::move(url), target = std::move(target), sizeLimit](
                  std::stop_token stop) { Run(client, url, target, sizeLimit, std::move(stop)); }) {
}

void BackgroundDownload::Run(HttpClient& client, const HttpUrl& url,
                             const std::filesystem::path& target, std::uint64_t sizeLimit,
                             std::stop_token stop) {
    std::exception_ptr failure;
    try {
        DownloadArchive(
            client, url, target, sizeLimit,
            [this](const DownloadFigures& figures) {
                const std::lock_guard lock(mutex_);
                figures_ = figures;
            },
            std::move(stop));
    } catch (...) {
        // An exception leaving the thread's function would end the program, so it is kept for
        // Outcome to raise.
        failure = std::current_exception();
    }
    {
        const std::lock_guard lock(mutex_);
        failure_ = failure;
        done_ = true;
    }
    ended_.notify_all();
}

DownloadFigures BackgroundDownload::Figures() const {
    const std::lock_guard lock(mutex_);
    return figures_;
}

bool BackgroundDownload::WaitUntilEnded(std::chrono::steady_clock::time_point until) const {
    std::unique_lock lock(mutex_);
    return ended_.wait_until(lock, until, [this] { return done_; });
}

void BackgroundDownload::Cancel() {
    thread_.request_stop();
    // After a first Cancel the thread is no longer joinable, so a second one does nothing.
    if (thread_.joinable()) {
        thread_.join();
    }
}

void BackgroundDownload::Outcome() const {
    const std::lock_guard lock(mutex_);
    if (failure_) {
        std::rethrow_exception(failure_);
    }
}

}  // namespace velotrap
