#pragma once

#include <chrono>
#include <cstdint>

namespace velotrap {

struct HttpTimeouts {
    // Longest wait for the connection to the server or the proxy.
    std::chrono::milliseconds connect = std::chrono::seconds{15};
    // Longest wait for the other side to take the request or to send the next bytes of its
    // reply: a stalled server ends the transfer after this long.
    std::chrono::milliseconds transfer = std::chrono::seconds{30};
    // Longest time a request paced by its deadline may take altogether, from connecting to the
    // last byte of the reply: a server that drips its reply byte by byte cannot hold the
    // start-up longer than this.
    std::chrono::milliseconds deadline = std::chrono::seconds{15};
    // A request paced by its rate ends when fewer than `minimumRate` bytes a second of body
    // arrive on average over `rateWindow`.
    std::chrono::milliseconds rateWindow = std::chrono::seconds{30};
    std::uint64_t minimumRate = 1024;
};

// What bounds a request besides the time-outs for connecting and for each wait.
enum class HttpPace {
    // One deadline for the whole request: for small replies that the program waits for.
    Deadline,
    // No end as long as the body keeps coming at the minimum rate: for large downloads.
    MinimumRate,
};

}  // namespace velotrap
