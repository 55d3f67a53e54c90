#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "core/update/http_timeouts.h"

namespace velotrap {

// Keeps the time of one HTTP request: when each wait must end at the latest, so that the
// request as a whole keeps its deadline or its minimum rate. The rate is measured in windows:
// a window starts with the request and again whenever the previous one has received its
// share (`minimumRate` times `rateWindow`) of body bytes; a window that ends short of its
// share ends the request.
class TransferClock {
public:
    using Clock = std::chrono::steady_clock;

    TransferClock(const HttpTimeouts& timeouts, HttpPace pace, Clock::time_point start);

    // The latest end of a wait that begins at `now` and may last `step` on its own.
    Clock::time_point WaitEnd(std::chrono::milliseconds step, Clock::time_point now);

    // Body bytes arrived at `now`.
    void Received(std::uint64_t bytes, Clock::time_point now);

    // Why the last wait that WaitEnd bounded ran out, for the error message.
    std::string ExpiryReason() const;

private:
    enum class Bound { Step, Deadline, Rate };

    HttpPace pace_;
    Clock::time_point deadline_;
    std::chrono::milliseconds rateWindow_;
    std::uint64_t windowShare_;
    Clock::time_point windowStart_;
    std::uint64_t windowBytes_ = 0;
    Bound lastBound_ = Bound::Step;
};

}  // namespace velotrap
