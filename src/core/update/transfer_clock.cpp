/*
 * Ends each wait at its own step or at one further limit that the pace selects: the request's
 * deadline, or the end of the current rate window. WaitEnd remembers which bound won and
 * ExpiryReason turns it into text, so the reason belongs to the latest WaitEnd call. Received
 * moves the window on.
 */
#include "core/update/transfer_clock.h"

namespace velotrap {

TransferClock::TransferClock(const HttpTimeouts& timeouts, HttpPace pace, Clock::time_point start)
    : pace_(pace),
      deadline_(start + timeouts.deadline),
      rateWindow_(timeouts.rateWindow),
      windowShare_(timeouts.minimumRate * static_cast<std::uint64_t>(timeouts.rateWindow.count()) /
                   1000),
      windowStart_(start) {}

TransferClock::Clock::time_point TransferClock::WaitEnd(std::chrono::milliseconds step,
                                                        Clock::time_point now) {
    const auto stepEnd = now + step;
    lastBound_ = Bound::Step;
    if (pace_ == HttpPace::Deadline) {
        if (deadline_ < stepEnd) {
            lastBound_ = Bound::Deadline;
            return deadline_;
        }
        return stepEnd;
    }
    // A share of zero bytes asks for no rate at all.
    const auto windowEnd = windowStart_ + rateWindow_;
    if (windowShare_ > 0 && windowEnd < stepEnd) {
        lastBound_ = Bound::Rate;
        return windowEnd;
    }
    return stepEnd;
}

void TransferClock::Received(std::uint64_t bytes, Clock::time_point now) {
    windowBytes_ += bytes;
    // Surplus bytes are dropped, not carried over: at 1000 bytes a second and a window of 5000 ms
    // the share is 5000, and 7000 bytes restart the count at 0.
    if (windowBytes_ >= windowShare_) {
        windowStart_ = now;
        windowBytes_ = 0;
    }
}

std::string TransferClock::ExpiryReason() const {
    switch (lastBound_) {
        case Bound::Deadline:
            return "the request took too long";
        case Bound::Rate:
            return "the transfer is too slow";
        case Bound::Step:
            break;
    }
    return "no answer in time";
}

}  // namespace velotrap
