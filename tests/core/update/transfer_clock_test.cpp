#include "core/update/transfer_clock.h"

#include <gtest/gtest.h>

namespace velotrap {
namespace {

using namespace std::chrono_literals;
using Clock = TransferClock::Clock;

const Clock::time_point kStart{1000s};

TEST(TransferClock, DeadlineCutsEveryWaitShort) {
    TransferClock clock({15s, 30s, 10s}, HttpPace::Deadline, kStart);
    EXPECT_EQ(clock.WaitEnd(2s, kStart), kStart + 2s);
    EXPECT_EQ(clock.ExpiryReason(), "no answer in time");
    // Bytes keep coming, yet the deadline stays where it was.
    clock.Received(1 << 20, kStart + 9s);
    EXPECT_EQ(clock.WaitEnd(30s, kStart + 9s), kStart + 10s);
    EXPECT_EQ(clock.ExpiryReason(), "the request took too long");
    EXPECT_EQ(clock.WaitEnd(30s, kStart + 12s), kStart + 10s);
}

TEST(TransferClock, RateWindowStartsAnewOnceItsShareHasArrived) {
    // 100 bytes a second over 2 s: a window's share is 200 bytes.
    TransferClock clock({15s, 30s, 1s, 2s, 100}, HttpPace::MinimumRate, kStart);
    EXPECT_EQ(clock.WaitEnd(30s, kStart), kStart + 2s);
    EXPECT_EQ(clock.ExpiryReason(), "the transfer is too slow");
    EXPECT_EQ(clock.WaitEnd(500ms, kStart), kStart + 500ms);
    EXPECT_EQ(clock.ExpiryReason(), "no answer in time");

    clock.Received(199, kStart + 1s);
    EXPECT_EQ(clock.WaitEnd(30s, kStart + 1s), kStart + 2s);
    clock.Received(1, kStart + 1500ms);
    EXPECT_EQ(clock.WaitEnd(30s, kStart + 1500ms), kStart + 3500ms);
    // No deadline: the request lasts as long as the shares keep arriving.
    clock.Received(500, kStart + 3s);
    EXPECT_EQ(clock.WaitEnd(30s, kStart + 3s), kStart + 5s);
}

TEST(TransferClock, ZeroRateLeavesOnlyTheIdleTimeOut) {
    TransferClock clock({15s, 30s, 1s, 2s, 0}, HttpPace::MinimumRate, kStart);
    EXPECT_EQ(clock.WaitEnd(30s, kStart + 100s), kStart + 130s);
}

}  // namespace
}  // namespace velotrap
